#pragma once

#include "app/RunProfileNames.h"
#include "catalogue/ChartRange.h"
#include "catalogue/SearchEngine.h"

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>

class ChartScene;
class ChartView;
class EffectiveEntries;
class CheckUpdatesWorker;
class EngineItem;
class Keyword;
class KeywordCheckService;
class KeywordProject;
class KeywordsSummaryTable;
class ProgramOptions;
class ProxyItem;
class QFrame;
class QMenu;
class QProgressDialog;
class QPushButton;
class QStandardItemModel;
class QTimer;
class QToolButton;
class QTreeWidgetItem;
class ScheduleItem;
class ScheduleThread;
class SummaryInfoBar;
class Ui_MainWindow;
class WaitCancel;

// The one main window of a running Pollwick: it holds the profiles in memory,
// the rank checking service, the views, the tray icon and the scheduler.
// Its commands live in the mainwindow_<area>.cpp files next to this one; the
// code of its views lies in views/.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The profiles in memory, in tree order: top-level row i is profile i.
    const QList<KeywordProject *> &projectList() const { return projects; }

    // Where the tree's current item lies; -1 without one.
    int currentProfileIndex() const;
    int currentGroupIndex() const;
    // The row of the current keyword under its parent. Outside Group View this
    // is its index in the profile's keyword list.
    int currentKeywordIndex() const;
    int currentKeywordIndexInGroup() const;

    // Starts a rank update run over the jobs (the window's own engine results)
    // after the caller has set what it covers; a run under way is replaced.
    void startKeywordCheck(const QList<EngineItem *> &jobs);
    // True when no proxy has any catalogue entry assigned.
    bool proxyAreaUnassigned() const;
    // What a reload runs after the history has been read.
    enum class ReloadEnd {
        Plain,
        // The closing steps of the start-up load as well: the prompt for a
        // first profile (the version check and the scheduler are armed once,
        // by the start-up load, and not again).
        LoadingStep
    };
    // The single path by which the profile lists are read again: every
    // command that changes profiles, keywords, groups or their order in the
    // database and then shows the result (order dialog, profile, keyword and
    // group commands, imports) calls this, never clearProjects(),
    // loadProjectsFromDb() or a history load of its own.
    // It empties the tree and the profile list, reads the profiles and the
    // rank history of every profile again, and meanwhile holds back the
    // results of a run under way: they are stored once the lists are whole,
    // each into the record of its identity, under the name its profile has
    // now (a profile whose history is not read yet is read first); a result
    // that finds no record counts in the run's "not saved" figure. A run that
    // ended meanwhile is wound up after its results are stored, and a
    // scheduled update that waited for it starts then. The records of the
    // former lists live on while a run may still hold them.
    void reloadProjects(ReloadEnd end = ReloadEnd::Plain);

    // Rank views
    // Puts the window into its summary view for the keywords (a profile's or
    // a group's, in list order) and rebuilds the summary table unless it
    // already shows the current profile (lastSummaryProfileIndex).
    void generateSummaryTable(QList<Keyword *> keywords);
    // The first day of the chart period ending today; highlights its button.
    QDate chartRangeStartDate(ChartRange range);
    // The text of the label under the detail table: always empty.
    QString extraInfoLabelText();
    // Whether every engine result the last summary rebuild took up was
    // updated today; the quick report asks before printing when not.
    bool allSummaryUpdatedToday() const { return summaryAllUpdatedToday; }
    // The tree text of the keyword whose view was drawn last.
    QString shownKeywordName() const { return currentKeywordName; }

signals:
    void progressValueChanged(int value);
    void cancelUpdateProfiles();
    // The rank history of the profiles in memory has been read (start-up
    // load or reload).
    void historyLoadFinished();

public slots:
    // A start-up message, this start's own or one handed over by a later
    // start. The text asks for nothing; the application object brings the
    // window forward.
    void SingleApplicationHandleMessage(const QString &message);

    // Stores a profile built in memory (NewRecords) with its keywords and
    // results, and its entry list when `entries` is not empty, in one
    // transaction, then lists and shows it with its results' indices set. On
    // a failure nothing is stored, the profile is deleted, the failure is
    // reported and the status line never says it was created. Takes the
    // profile either way.
    bool setNewKeywordProjectToUi(KeywordProject *project, const QStringList &entries = QStringList());
    void setProgressValue();
    void handleCancelForKeywordService();
    void startSchedule();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    // Frame
    void on_action_Quit_triggered();
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void on_actionRestore_Pollwick_triggered();
    void slotSetKeywordColumnWidth(int width);
    void slotSetExtraInfoColumnWidth(int width);
    void openSeoTipsUrl();

    // Profile tree and categories
    void on_treeWidgetKeyword_customContextMenuRequested(const QPoint &point);
    void on_lineEditKeywordsQuickFilter_textChanged(const QString &text);
    void loadProfileCategoryList();
    void on_pushButtonManageProfileCategory_clicked();
    // By index: Qt 6 has no currentIndexChanged(QString), and index 0 ("All
    // Profiles") must mean every profile whatever its translation.
    void on_comboBoxProfileCategory_currentIndexChanged(int index);
    void on_actionKeywords_In_Group_triggered();

    // Loading
    void slotLoadData();
    void refreshDataFromDb();

    // Schedule and version check
    void doScheduleThings(const QDateTime &next);
    void checkForUpdates();
    void checkUpdatesWorkerFinished(bool updatesFound, bool cancelled);
    void beforeDisplayUpdateCenter();
    void on_action_Check_Updates_triggered();

    // Dialog launchers and web links
    void on_action_About_triggered();
    void on_action_Feedback_triggered();
    void on_action_Twitter_triggered();
    void on_actionMySpace_triggered();
    void on_actionLinked_triggered();
    void on_actionFacebook_triggered();
    void on_action_Online_Help_triggered();
    void on_actionForum_triggered();
    void on_action_RSS_triggered();
    void slotUrlClicked(const QString &url);
    void on_actionHelp_Center_triggered();
    void slotOpenFackbookShareLink();
    void on_actionTemp_Results_triggered();
    void on_action_Manage_Note_triggered();
    void on_action_Options_triggered();
    void on_actionAdvanced_triggered();
    void on_action_Report_triggered();
    void on_action_Updates_triggered();
    void on_actionAPI_Key_triggered();
    void on_actionAutomatic_triggered();
    void on_action_Schedule_triggered();
    void on_actionGeneral_triggered();
    void on_actionManage_Proxy_triggered();
    void on_action_History_triggered();
    void on_action_Profile_Manager_triggered();
    void on_actionCompetitor_Manager_triggered();
    void on_actionManage_Profiles_and_Keywords_Order_in_List_triggered();
    void on_actionKeywords_Compare_triggered();
    void on_action_PDF_Basic_triggered();
    void on_action_PDF_Graphic_triggered();

    // Rank update run
    void switchProxyMode(bool on);
    void updateEngineItem(EngineItem *item);
    void on_pushButtonCancelUpdateProfiles_clicked();
    void handleKeywordCheckServiceFinished();

    // Update commands
    void on_actionUpdate_Selected_Keywords_triggered();
    void on_actionUpdate_Remained_Keywords_triggered();
    void on_actionContinue_Updating_Current_Profile_triggered();
    void on_actionUpdate_Group_triggered();
    void on_action_Update_Project_triggered();
    void on_action_Update_Keyword_Rank_triggered();
    void on_actionUpdate_All_Projects_triggered();
    void on_actionUpdate_All_Profiles_in_Current_Category_triggered();
    void updateProfilesForSingleEngine(SearchEngine engine);
    void on_actionAOL_triggered();
    void on_actionAsk_triggered();
    void on_actionBing_triggered();
    void on_actionYahoo_triggered();
    void on_actionGoogle_triggered();

    // Profile commands
    void on_action_New_Project_triggered();
    void on_actionRename_Profile_triggered();
    void on_action_Remove_Project_triggered();
    void on_actionRemove_All_Projects_triggered();
    void on_actionDuplicate_Profile_triggered();
    void on_actionAdd_Competitor_URL_triggered();

    // Search engines of a profile or group
    void on_action_Set_Search_Engine_triggered();
    void on_actionSet_Search_Engine_For_Group_triggered();

    // Extra information
    void on_actionSet_Extra_Information_triggered();
    void on_treeWidgetKeyword_doubleClicked(const QModelIndex &index);
    void slotEditExtraInfoFinished(QWidget *editor);

    // Keyword commands
    void on_action_Add_Keyword_triggered();
    void on_action_Add_Keywords_to_Multiple_Profiles_triggered();
    void on_actionKeywords_Combine_triggered();
    void on_action_Remove_Keyword_triggered();
    void on_actionRemove_Keywords_by_Rank_Range_triggered();

    // Keyword group commands
    void on_action_Add_a_Group_triggered();
    void on_action_Remove_a_Group_triggered();
    void on_action_Move_a_Keyword_to_Group_triggered();
    void on_actionMove_a_keyword_out_of_Group_triggered();

    // Report commands
    void on_action_Csv_triggered();
    void on_action_PDF_triggered();
    void on_action_Export_HTML_triggered();
    void on_actionBasicHTML_triggered();
    void on_action_BasicCSV_triggered();
    void on_toolButtonQuickKeywordPrint_clicked();
    // The box that says a report file could not be written to `path`.
    void showWriteFileError(const QString &path);

    // Profile import and export
    void on_action_Export_Profile_triggered();
    void on_actionExport_Profile_To_File_triggered();
    void on_action_Import_Profile_triggered();
    void on_actionImport_Profile_From_File_triggered();

    // Rank views
    void showKeywordsDetail();
    void switchEnginePolt();
    void openResultLink(int row, int column);
    void openResultPage(int row, int column);
    void openWhyUpdateFailed(const QModelIndex &index);
    void showCellHoverHand(int row, int column);
    void copyToClipboard();
    void changeChartRange(ChartRange range);
    void on_toolButtonOneYear_clicked();
    void on_toolButtonSixMonths_clicked();
    void on_toolButtonThreeMonths_clicked();
    void on_toolButtonOneMonth_clicked();
    void on_toolButtonSevenDays_clicked();
    void on_tableWidgetDetail_customContextMenuRequested(const QPoint &point);
    void on_actionShow_Hide_best_column_toggled(bool on);
    void on_actionShow_Hide_extra_info_column_toggled(bool on);
    void on_actionShow_Hide_vertical_header_triggered();
    void on_actionShow_rank_number_in_chart_toggled(bool on);
    void on_actionSingle_Profile_triggered();
    void on_actionAll_Profiles_triggered();
    void on_actionProfiles_in_Category_triggered();
    void slotShowSummaryChangeValue();
    void slotShowSummaryNormalValue();
    void gotoKeywordsDetails(const QModelIndex &index);
    void slotRefreshDifValueInSummaryTable(int days);
    void slotRefreshSummaryTableData();
    void slotSetExtraInfoInSummaryTable(const QModelIndex &index);

private:
    // The five report commands share one run of the report dialog.
    enum class ReportCommand { Html, BasicHtml, Pdf, Csv, BasicCsv };
    void runReportCommand(ReportCommand command);
    // The PDF report window in mode "Basic" or "Graphic", on the current
    // profile.
    void runPdfReportCommand(const QString &mode);
    // Says which report was saved in which folder and offers to open the
    // folder; a path that names no file is reported as not written. The text
    // takes the file name and the folder; empty title and text give the
    // common "Report Generate Finished!" box.
    void announceReport(const QString &path, const QString &folder, QString title = QString(),
                        QString text = QString());
    // Renders the summary table as the quick report shows it into a PNG at
    // `path`, a band of rows at a time; its size in pixels, or an empty size
    // when it could not be made.
    QSize renderSummaryPicture(const QString &path, KeywordProject *profile);
    // The automatic export folder, made when missing; a folder chosen
    // instead because it could not be made is stored as the setting. Empty
    // when the user gave up.
    QString readyAutoExportFolder();
    // Frame
    void readSettings();
    void writeSettings();
    void createToolBarButtons();
    void createStatusBarButtons();
    void createTrayIcon();
    bool canHideToTray() const;
    // Stops the rank checking service and the scheduler and cuts them off from
    // this window, so nothing reaches a window that is going away.
    void stopServices();
    // Ends the version check under way without its end reaching the window.
    void stopUpdateCheck();

    // Profile tree
    void addProjectToTree(KeywordProject *project);
    QTreeWidgetItem *addKeywordItem(QTreeWidgetItem *parent, const QString &keyword, const QString &extra);
    // A group's item, not yet in the tree.
    static QTreeWidgetItem *makeGroupItem(const QString &group);
    bool isGroupView() const;
    // The category of the combo box's current entry; empty for "All Profiles".
    bool isAllProfilesChosen() const;
    void selectLastCategory();
    // Loads the history of the profiles in `urls` whose first keyword has none
    // yet; true when it read any.
    bool loadMissingHistory(const QStringList &urls);

    // Loading
    void loadProjectsFromDb();
    // Empties the tree and the profile list; their records are freed once no
    // run holds them.
    void clearProjects();
    void promptNewProfileIfEmpty();
    // Reads the rank history; false when the window was closed meanwhile.
    // Results of a run are held back while it reads.
    bool loadHistory(bool startUp);
    // The closing steps of the start-up load; the version check and the
    // scheduler are armed by the first one only.
    void finishLoadingStep();
    // The owner of the current history load's records, made on first use.
    QObject *historyOwner();
    // The results of each of the profile's keywords as read now, in its
    // keyword order.
    QList<QList<EngineItem *>> readProfileHistory(const KeywordProject *project, int projectIndex,
                                                  EffectiveEntries *entries);
    // Hands the results that reads left in place to the current load.
    void adoptKeptResults();
    QProgressDialog *makeProgressDialog(const QString &label);
    // Drops a load's records: now when no rank run and no walk (below) may
    // hold them, else when the last of those has ended.
    void retire(QObject *owner);
    void freeRetiredLoads();
    bool isRunActive() const;
    // Held by whatever walks the records of the current loads and lets
    // events run meanwhile (a history load, a summary build, a report): a
    // load, reload or removal that runs in those events frees nothing it
    // still reads. The last to end frees the loads dropped meanwhile.
    class RecordsWalk final
    {
    public:
        explicit RecordsWalk(MainWindow *window);
        ~RecordsWalk();
        Q_DISABLE_COPY_MOVE(RecordsWalk)

    private:
        MainWindow *m_window;
    };

    // Schedule
    // The schedule button's caption for the current settings.
    QString scheduleCaption() const;
    void checkUpdates(bool force);
    // Makes, re-arms or stops the scheduler after the settings; one at most.
    void armScheduler();
    void stopScheduler();

    // Launchers
    void setProxyListFromDb();

    // Profile commands
    // The shared part of storing a new profile (see setNewKeywordProjectToUi);
    // `progress` is repainted while the rows are written.
    bool addNewProfile(KeywordProject *project, const QStringList &entries, QWidget *progress);
    // A profile just stored joins the profile list and the tree, last.
    void adoptNewProfile(KeywordProject *project);
    // The new profile's first update, after the proxy checks.
    void updateNewProfile();
    // A write that failed and changed nothing: `what` (rich text, names
    // escaped) and the database file.
    void reportWriteFailure(const QString &title, const QString &what);

    // Rank views
    // Empties the summary table, the chart, the detail table and their
    // labels, and the status line when it still shows a profile's summary
    // legend; the next draw builds the summary again.
    void clearRankViews();
    // The keyword of the tree's current item (in group view found by its
    // text); nullptr when its index lies outside the profile's list.
    Keyword *currentTreeKeyword() const;
    void drawKeywordChart(Keyword *keyword, const QDate &start);
    void drawKeywordView();
    void fillDetailRow(int row, const EngineItem *item, const QString &profileUrl, int depth);
    QList<QToolButton *> rangeButtons() const;
    // The header's catalogue entries for a summary: the group's non-empty
    // list in a group summary under group engine mode, else the profile's,
    // grouped by engine; entries of other engines left out.
    QStringList summaryEntries(const QString &profileUrl) const;

    // Rank update run
    // The engine result a finished job is stored into, `url` being what its
    // profile is called now: the one at the job's indices when it is the
    // job's (that profile URL, the job's keyword, engine and area), else the
    // one of that identity in the current lists; nullptr when the lists no
    // longer hold it.
    EngineItem *storeTarget(const EngineItem *job, const QString &url) const;
    void storeFinishedJob(EngineItem *job);
    // While any hold lasts, finished jobs and the end of the run wait; the
    // last release stores them and winds the run up.
    void holdResults();
    void releaseResults();
    // The finishing step proper.
    void windUpRun();
    // Shows the proxy-area warning and answers true when the command must stop.
    bool refuseForProxyArea();
    // The profile a profile command works on, or -1 (after the refusal when
    // the tree's current item is not a profile).
    int chosenProfileForUpdate();
    void autoExport();
    // The scheduled and start-up update of all profiles: now, or when the run
    // under way has ended.
    void updateAllWhenIdle();
    void startQueuedUpdate();
    // The effective results of the keywords, in list order; in single-engine
    // mode only those of that engine when `engineFilter` is set. The history
    // of their profiles not read yet is read first.
    QList<EngineItem *> jobsOf(const QList<Keyword *> &keywords, bool engineFilter);
    // Keyword commands: adds the entries' keywords that the profile lacks
    // (with extra information: "keyword, extra") and stores every entry's
    // extra information, then reloads; the names added, in entry order.
    // Combined keywords are neither trimmed nor given extra information.
    QStringList addKeywordsToProfile(const QString &url, const QStringList &entries, bool extraInfo,
                                     bool combined = false);
    // Removes the named keywords of the current profile with their history.
    void removeKeywords(const QStringList &names);
    // The index in the profile list of the profile with this URL, or -1.
    int profileIndexOf(const QString &url) const;
    // The selected items in tree order, when all are keywords of the current
    // profile; false without a current profile, or after a refusal: a profile
    // or group item selected (the command's own title and text), or keywords
    // of another profile than the current one.
    bool selectedKeywordsOfCurrentProfile(const QString &notKeywordTitle, const QString &notKeywordText,
                                          QList<QTreeWidgetItem *> *items);
    // Keyword group commands: the selected keyword items, in the order the
    // tree reports them, after the refusals the move commands share (Group
    // View off, then those above); false after a refusal or with nothing
    // selected.
    bool selectedKeywordsForMove(QList<QTreeWidgetItem *> *items);
    // Makes the profile with this URL the tree's current item, if listed.
    void selectProfile(const QString &url);
    void refuse(const QString &title, const QString &text);

    // The form and its members, as every command and view shares them.
    Ui_MainWindow *ui;
    KeywordsSummaryTable *summaryTable = nullptr;
    QStandardItemModel *summaryModel = nullptr;
    bool showChangeValues = false;
    SummaryInfoBar *infoBar = nullptr;
    QFrame *summaryFrame = nullptr;
    int optionsPageIndex = 0;
    ProgramOptions *options = nullptr;
    ScheduleThread *scheduleThread = nullptr;
    ScheduleItem *scheduleItem = nullptr;
    CheckUpdatesWorker *checkUpdatesWorker = nullptr;
    ChartView *chartView = nullptr;
    ChartScene *chartScene = nullptr;
    ChartRange chartRange = ChartRange::OneMonth;
    int updateTarget = -1;
    class PopupMessage *popupMessage = nullptr;
    QPointer<QMenu> treeContextMenu;
    QToolButton *proxyModeButton = nullptr;
    QMenu *trayMenu = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QPushButton *scheduleButton = nullptr;
    QPushButton *shareButton = nullptr;
    QString currentKeywordName;
    QList<KeywordProject *> projects;
    KeywordCheckService *keywordCheckService = nullptr;
    QPointer<QProgressDialog> loadingDialog;
    bool summaryAllUpdatedToday = false;
    int keywordColumnWidth = 0;
    int extraInfoColumnWidth = 0;
    int lastSummaryProfileIndex = -2;
    QStringList categoryProfileUrls;
    QString singleEngineName;
    int summaryScope = 1;
    // A summary table is being built (events run meanwhile).
    bool m_buildingSummary = false;
    // Counts the history loads and list reloads done; a summary built while
    // one ran shows lists that are gone, and is built again.
    int m_listsRead = 0;
    // The status line a summary wrote last: its profile's creation time.
    QString m_summaryLegend;
    bool singleEngineMode = false;

    // Owners of the records of the current loads: profiles with their
    // keywords, engine results, proxies. Freeing an owner frees its load.
    QObject *m_projectsOwner = nullptr;
    QObject *m_historyOwner = nullptr;
    QObject *m_proxyOwner = nullptr;
    QList<QPointer<QObject>> m_retiredLoads;
    // Walks of the records under way (RecordsWalk).
    int m_recordWalks = 0;
    // The history load waits for the window's first show.
    bool m_historyLoadArmed = false;

    // The start-up hooks (version check, scheduler) run once per process.
    bool m_startUpHooksArmed = false;
    // Rank update run: from its start until its finishing step.
    bool m_runActive = false;
    // The automatic export after a run is going; it uses the profile list.
    int m_exporting = 0;
    // Set when the window closes, which ends the program: the automatic
    // export stops before its next profile and its pause ends.
    WaitCancel *m_closing = nullptr;
    // A scheduled or start-up update waits for the run under way.
    bool m_updateAllQueued = false;
    // The lists are being read again (nested reads count): finished jobs and
    // the run's end that arrived meanwhile wait for the last release.
    int m_resultHolds = 0;
    QList<QPointer<EngineItem>> m_deferredStores;
    bool m_finishHeld = false;
    // The user has been told that saves of this run failed.
    bool m_saveFailureReported = false;
    // Results of this run not stored: refused saves, and results whose
    // record is no longer in the lists. Told at the run's end.
    int m_failedSaves = 0;
    // The status bar's text that told the last loss, cleared by a run that
    // loses nothing.
    QString m_notSavedNotice;
    // The run's profiles through renames and removals, so their results are
    // stored under the names they have now.
    RunProfileNames m_runNames;
    // The cancel button's cancel reaches the service a moment after the
    // press, for the run that was shown then.
    QTimer *m_cancelTimer = nullptr;
    int m_cancelRun = 0;
};
