#pragma once

#include <QDialog>
#include <QStringList>

class Ui_GetMetaKeywordsDialog;

// Offers the words of a site's keywords meta element as a checkable list (each
// starts checked); keywords() are the words still checked, top to bottom.
//
// The constructor reads the page (MetaKeywordsReader: its address rule, its
// limits, and how a page is read safely) and returns only when the read has
// ended, so the caller runs a dialog whose list is filled. Until then events
// other than user input are served. A failed read shows "Get keywords error",
// a page without the element "Empty meta keywords" (both through the box seam,
// during construction); the list then stays empty. Ok accepts; Cancel,
// Escape and closing reject. It writes nothing.
class GetMetaKeywordsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GetMetaKeywordsDialog)

public:
    GetMetaKeywordsDialog(QWidget *parent, const QString &address);
    ~GetMetaKeywordsDialog() override;

    QStringList keywords() const { return m_keywords; }

private slots:
    void setKeywords();

private:
    Ui_GetMetaKeywordsDialog *ui;
    QStringList m_keywords;
};
