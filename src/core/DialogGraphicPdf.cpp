/*
 * Constructs the dialog with its parent and adds nothing else.
 */
#include "DialogGraphicPdf.h"

DialogGraphicPdf::DialogGraphicPdf(QWidget *parent)
    : QDialog(parent)
{}

DialogGraphicPdf::~DialogGraphicPdf() = default;
