#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

#include <memory>

// A label for a text that holds names (addresses, keywords, catalogue
// entries, profile names): at the width its layout gives it, the names are
// shortened around "…" as ElidedNames::fit does, never the label's own words,
// and the whole text is its tool tip while a name is shortened. Its least
// width is its text with every name down to "…", so a long name never widens
// a window, and its preferred width is the whole text, so a wider window
// shows more of the names. Until it is shown it holds the whole text.
//
// A word-wrapped one breaks its lines where the text allows, and shortens a
// name only as far as the name's longest run without a place to break (an
// address without "/" or "-") needs to fit its width, or the lines need to
// fit a height its layout keeps below what they ask for.
//
// Names show as typed: they are escaped for rich text, and for shortcut
// letters while the label has a buddy. A text set through QLabel::setText or
// clear() replaces the names, and the label then behaves as a plain QLabel.
class ElidedLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    ~ElidedLabel() override;

    // Shows `format` with the names in its %1, %2, ... (ElidedNames::fill).
    // The format is rich text when the label's text format says so, or, for
    // the automatic format, when the format looks like markup.
    void setNames(const QString &format, const QStringList &names);
    // The whole text, the names escaped for the format only: the tool tip
    // while a name is shortened. (The label's own text also marks a name's
    // "&" for its buddy.)
    QString fullText() const;

    // The text as this label shows it at that width, and wrapped at that
    // height if one is given: the whole text when it fits.
    QString fittedText(int width, int height = -1) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Wrapped, the height of the text as it shows at that width.
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool holdsNames() const;
    // The name as markup and, with a buddy, shortcut letters need it, and
    // when wrapped with no line break at an "…".
    QString escaped(const QString &name) const;
    QString wholeText() const;
    // A hidden label like this one, holding the text.
    const QLabel *measuring(const QString &text) const;
    // The width a label like this one asks for the text, or with `least` the
    // narrowest at which it shows the text whole: the same on one line, the
    // longest run without a place to break when wrapped.
    int widthFor(const QString &text, bool least = false) const;
    void refit();

    QString m_format;
    QStringList m_names;
    bool m_rich = false;
    bool m_formatChosen = false; // the text format was automatic
    bool m_holdsNames = false;
    bool m_ownToolTip = false;
    QString m_shown;
    mutable int m_wholeWidth = -1;
    mutable int m_leastWidth = -1;
    mutable int m_heightWidth = -1; // the width m_height is for
    mutable int m_height = -1;
    mutable std::unique_ptr<QLabel> m_measure;
};
