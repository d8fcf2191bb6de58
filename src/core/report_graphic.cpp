#include "Report.h"

#include <QPainter>
#include <QPrinter>

// Placeholders until the graphic report is drawn.
bool Report::doGraphicKeywordsExport()
{
    return false;
}

bool Report::doGraphicGroupReport()
{
    return false;
}

void Report::drawGraphicKeywordsIndexPage(QPainter *)
{}

void Report::drawKeywordChartPages(QPainter *, QPrinter *)
{}
