#include "LayoutMinimums.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>

namespace {

const char kKeeperName[] = "textHeightKeeper";

// Follows the label's width: its minimum height is what its text takes there.
class TextHeightKeeper final : public QObject
{
public:
    explicit TextHeightKeeper(QLabel *label)
        : QObject(label)
        , m_label(label)
    {
        setObjectName(QLatin1String(kKeeperName));
        label->installEventFilter(this);
    }

    void fit()
    {
        const int height = m_label->heightForWidth(m_label->width());
        if (height > 0 && height != m_label->minimumHeight())
            m_label->setMinimumHeight(height);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    QLabel *m_label;
};

} // namespace

void keepLinesVisible(QAbstractScrollArea *area, int lines, int characters)
{
    const QFontMetrics metrics(area->viewport()->font());
    const int frame = 2 * area->frameWidth();
    area->setMinimumSize(characters * metrics.averageCharWidth() + frame, lines * metrics.lineSpacing() + frame);
}

void keepTextWhole(QLabel *label)
{
    auto *keeper = static_cast<TextHeightKeeper *>(
        label->findChild<QObject *>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new TextHeightKeeper(label);
    keeper->fit();
}
