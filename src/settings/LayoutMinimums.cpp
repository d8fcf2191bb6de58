#include "LayoutMinimums.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

namespace {

const char kKeeperName[] = "textHeightKeeper";

// Follows the label's width: its minimum height is what its text takes there,
// and never less than the one it had before.
class TextHeightKeeper final : public QObject
{
public:
    explicit TextHeightKeeper(QLabel *label)
        : QObject(label)
        , m_label(label)
        , m_floor(label->minimumHeight())
    {
        setObjectName(QLatin1String(kKeeperName));
        label->installEventFilter(this);
    }

    void fit()
    {
        // Before its first layout the label has no width of its own yet.
        if (!m_label->isVisible())
            return;
        // A label answers no less than its minimum height.
        const int least = m_label->minimumHeight();
        m_label->setMinimumHeight(0);
        const int height = m_label->heightForWidth(m_label->width());
        m_label->setMinimumHeight(height > 0 ? qMax(height, m_floor) : least);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            fit();
        return false;
    }

private:
    QLabel *m_label;
    int m_floor;
};

} // namespace

void keepLinesVisible(QAbstractScrollArea *area, int lines, int characters)
{
    const QFontMetrics metrics(area->viewport()->font());
    int line = metrics.lineSpacing();
    // Frame, header and horizontal scroll bar come on top of the lines.
    int extra = 2 * area->frameWidth();
    const QHeaderView *header = nullptr;
    if (const auto *table = qobject_cast<const QTableView *>(area)) {
        line = qMax(line, table->verticalHeader()->defaultSectionSize());
        header = table->horizontalHeader();
    } else if (const auto *tree = qobject_cast<const QTreeView *>(area)) {
        header = tree->header();
    }
    if (header && !header->isHidden())
        extra += header->sizeHint().height();
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        extra += area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    area->setMinimumSize(characters * metrics.averageCharWidth() + 2 * area->frameWidth(), lines * line + extra);
}

void keepTextWhole(QLabel *label)
{
    auto *keeper = static_cast<TextHeightKeeper *>(
        label->findChild<QObject *>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new TextHeightKeeper(label);
    keeper->fit();
}

QString unbreakable(const QString &text)
{
    // A word joiner between every two characters forbids a break there.
    const QChar joiner(0x2060);
    QString joined;
    joined.reserve(2 * text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && !text.at(i).isLowSurrogate())
            joined += joiner;
        joined += text.at(i);
    }
    return joined;
}
