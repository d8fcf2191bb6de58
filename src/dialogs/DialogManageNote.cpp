#include "DialogManageNote.h"

DialogManageNote::DialogManageNote(QWidget *parent)
    : QDialog(parent)
{}

DialogManageNote::~DialogManageNote() = default;
