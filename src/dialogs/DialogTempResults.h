#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class KeywordService;
class Ui_DialogTempResults;

// The one-off results window: for a profile's keyword on one of its catalogue
// entries, the live result list of the engine's first ten pages, with the
// rows that belong to the profile's site painted yellow and a choice between
// all rows and those alone. Nothing is stored.
class DialogTempResults final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogTempResults)

public:
    explicit DialogTempResults(QWidget *parent = nullptr);
    ~DialogTempResults() override;

    // The profile's site as result URLs are matched against it: lower-cased,
    // without "http://", "https://" and every "www" with the character after
    // it, and with "/" added when the rest is a scheme and host alone.
    static QString siteText(const QString &profileUrl);
    // Whether a result URL counts as the site's own: it holds the site text
    // (any letter case), its cleaned form starts with the site text's first
    // character, and the site text's first place in the cleaned form is not
    // followed by ".".
    static bool isOwnResult(const QString &resultUrl, const QString &site);

private slots:
    void handleKeywordServiceFinished(const QStringList &urls);
    void on_pushButtonGetResults_clicked();
    void loadKeywords(const QString &profileUrl);
    void loadEngines(const QString &profileUrl);
    void filterResults();

private:
    void loadProfiles();
    void setBusy(bool busy);

    Ui_DialogTempResults *ui;
    KeywordService *m_service;
};
