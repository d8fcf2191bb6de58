#pragma once

#include <QWidget>

class NewsGetter;
class QAction;
class QMenu;
class Ui_SummaryInfoBar;

// The bar above the summary table: the quick report, a refresh of the table,
// the news headline as a link, the comparison period of the table's change
// columns and the help center. It only reports: the main window stores the
// period (setting customizedDifDays) and redraws.
//
// The period entries carry their day counts (-1 since the last update, 7, 30)
// in their actions, so a language pack that renames them changes no period.
// The news link is kept only when it is an http or https address with a host.
class SummaryInfoBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SummaryInfoBar)

public:
    explicit SummaryInfoBar(QWidget *parent = nullptr);
    ~SummaryInfoBar() override;

signals:
    void quickPrint();
    // The comparison period in days; -1 since the last update.
    void difChanged(int days);
    void needRefreshData();

public slots:
    void on_pushButtonHelpCenter_clicked();
    void on_pushButtonRefreshData_clicked();
    void on_toolButtonQuickPrintProfile_clicked();
    void slotSetDifDays();
    void on_btnNews_clicked();
    void slotShowNews(const QString &title, const QString &link);

private:
    Ui_SummaryInfoBar *ui;
    NewsGetter *m_newsGetter = nullptr;
    QMenu *m_periodMenu = nullptr;
    QAction *m_customizeAction = nullptr;
};
