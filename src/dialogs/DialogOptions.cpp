#include "DialogOptions.h"

DialogOptions::DialogOptions(ProgramOptions *options, int pageIndex, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_options(options)
    , m_pageIndex(pageIndex)
{}

DialogOptions::~DialogOptions() = default;
