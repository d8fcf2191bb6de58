#pragma once

#include <QWizardPage>

class QCheckBox;
class QTextEdit;

// Keywords read from a text file (decoded by TextFileDecoder), one per line,
// shown trimmed for the user to edit. With the extra-information box ticked a
// line is "keyword, extra information". The file is only read, and its lines
// are only ever used as text.
class ImportFromFilePage final : public QWizardPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportFromFilePage)

public:
    explicit ImportFromFilePage(QWidget *parent = nullptr);

    bool validatePage() override;
    int nextId() const override;

signals:
    void keywordsChanged(const QStringList &keywords);
    void extraInfoToggled(bool import);

private slots:
    void importKeywords();

private:
    QCheckBox *m_extraInfo;
    QTextEdit *m_text;
};
