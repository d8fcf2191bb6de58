#include "CheckUpdatesImpl.h"

CheckUpdatesImpl::CheckUpdatesImpl(ProgramOptions *options, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_options(options)
{}

CheckUpdatesImpl::~CheckUpdatesImpl() = default;
