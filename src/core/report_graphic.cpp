#include "Report.h"

#include <QPainter>
#include <QPrinter>

// Placeholders until the graphic report and the group reports are drawn.
bool Report::doBasicGroupReport()
{
    return false;
}

bool Report::doGraphicKeywordsExport()
{
    return false;
}

bool Report::doGraphicGroupReport()
{
    return false;
}

void Report::drawGraphicKeywordsIndexPage(QPainter *)
{
}

void Report::drawKeywordChartPages(QPainter *, QPrinter *)
{
}
