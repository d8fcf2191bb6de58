#pragma once

#include <QMainWindow>

class Ui_MainWindow;

// The one main window of a running Pollwick.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

public slots:
    // A start-up message, this start's own or one handed over by a later
    // start. The text asks for nothing; the application object brings the
    // window forward.
    void SingleApplicationHandleMessage(const QString &message);

private:
    Ui_MainWindow *ui;
};
