#include "ElidedLabel.h"

#include "ElidedNames.h"

#include <QEvent>
#include <QTextDocument>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::setNames(const QString &format, const QStringList &names)
{
    // An automatic format is decided once from the format, never from a name
    // that happens to look like markup.
    if (m_formatChosen || textFormat() == Qt::AutoText) {
        m_rich = Qt::mightBeRichText(format);
        setTextFormat(m_rich ? Qt::RichText : Qt::PlainText);
        m_formatChosen = true;
    } else {
        m_rich = textFormat() == Qt::RichText;
    }
    m_format = format;
    m_names = names;
    m_holdsNames = true;
    m_shown = text();
    m_wholeWidth = -1;
    m_leastWidth = -1;
    m_heightWidth = -1;
    updateGeometry();
    refit();
}

QString ElidedLabel::fullText() const
{
    if (!holdsNames())
        return text();
    QStringList names;
    for (const QString &name : m_names)
        names.append(m_rich ? name.toHtmlEscaped() : name);
    return ElidedNames::fill(m_format, names);
}

QString ElidedLabel::wholeText() const
{
    QStringList names;
    for (const QString &name : m_names)
        names.append(escaped(name));
    return ElidedNames::fill(m_format, names);
}

QSize ElidedLabel::sizeHint() const
{
    if (!holdsNames())
        return QLabel::sizeHint();
    if (m_wholeWidth < 0)
        m_wholeWidth = widthFor(wholeText());
    return QSize(m_wholeWidth, QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    if (!holdsNames())
        return QLabel::minimumSizeHint();
    if (m_leastWidth < 0) {
        const auto escape = [this](const QString &name) { return escaped(name); };
        m_leastWidth = widthFor(ElidedNames::least(m_format, m_names, escape), true);
    }
    return QSize(m_leastWidth, QLabel::minimumSizeHint().height());
}

int ElidedLabel::heightForWidth(int width) const
{
    if (!holdsNames() || !wordWrap())
        return QLabel::heightForWidth(width);
    if (m_heightWidth != width) {
        m_height = measuring(fittedText(width))->heightForWidth(width);
        m_heightWidth = width;
    }
    return m_height;
}

bool ElidedLabel::event(QEvent *event)
{
    // A text set past the names takes their tool tip with it.
    if (event->type() == QEvent::ToolTip && m_ownToolTip && !holdsNames()) {
        setToolTip(QString());
        m_ownToolTip = false;
    }
    return QLabel::event(event);
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    refit();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_wholeWidth = -1;
        m_leastWidth = -1;
        m_heightWidth = -1;
        updateGeometry();
        refit();
    }
}

bool ElidedLabel::holdsNames() const
{
    return m_holdsNames && text() == m_shown;
}

QString ElidedLabel::escaped(const QString &name) const
{
    QString shown = buddy() ? ElidedNames::mnemonicSafe(name) : name;
    // A shortened name keeps its two ends together: a line never breaks at
    // its "…".
    if (wordWrap())
        shown.replace(QChar(0x2026), QStringLiteral("\u2060\u2026\u2060"));
    return m_rich ? shown.toHtmlEscaped() : shown;
}

const QLabel *ElidedLabel::measuring(const QString &text) const
{
    // A hidden label of the same make measures: it lays text out exactly as
    // this one does, markup, margins and frame included.
    if (!m_measure)
        m_measure = std::make_unique<QLabel>();
    m_measure->setFont(font());
    m_measure->setTextFormat(m_rich ? Qt::RichText : Qt::PlainText);
    m_measure->setMargin(margin());
    m_measure->setIndent(indent());
    m_measure->setContentsMargins(contentsMargins());
    m_measure->setFrameStyle(frameStyle());
    m_measure->setLineWidth(lineWidth());
    m_measure->setMidLineWidth(midLineWidth());
    m_measure->setAlignment(alignment());
    m_measure->setWordWrap(wordWrap());
    m_measure->setText(text);
    return m_measure.get();
}

int ElidedLabel::widthFor(const QString &text, bool least) const
{
    const QLabel *label = measuring(text);
    return least && wordWrap() ? label->minimumSizeHint().width() : label->sizeHint().width();
}

QString ElidedLabel::fittedText(int width, int height) const
{
    // Too tall counts as too wide: the names give way until the lines fit.
    const auto measure = [this, width, height](const QString &text) {
        const int least = widthFor(text, true);
        if (height >= 0 && least <= width && measuring(text)->heightForWidth(width) > height)
            return width + 1;
        return least;
    };
    const auto escape = [this](const QString &name) { return escaped(name); };
    return ElidedNames::fit(m_format, m_names, width, measure, escape);
}

void ElidedLabel::refit()
{
    if (!holdsNames())
        return;
    const QString whole = wholeText();
    const QString shown = isVisible() ? fittedText(width(), wordWrap() ? height() : -1) : whole;
    m_shown = shown;
    setText(shown);
    if (shown != whole) {
        const QString tip = fullText();
        setToolTip(m_rich ? QLatin1String("<qt>") + tip + QLatin1String("</qt>") : Qt::convertFromPlainText(tip));
        m_ownToolTip = true;
    } else if (m_ownToolTip) {
        setToolTip(QString());
        m_ownToolTip = false;
    }
}
