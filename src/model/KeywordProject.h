#pragma once

#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QStringList>

class EffectiveEntries;
class Keyword;

// One profile in memory: a site URL with its keywords. The keyword list holds
// plain pointers; the records belong to the parent given at construction.
class KeywordProject final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordProject)

public:
    explicit KeywordProject(QObject *parent = nullptr);
    ~KeywordProject() override;

    QString getUrl() const { return url; }
    void setUrl(const QString &value) { url = value; }
    QString getCreateTime() const { return createTime; }
    void setCreateTime(const QString &value) { createTime = value; }
    int getKeywordCount() const { return keywordCount; }
    void setKeywordCount(int value) { keywordCount = value; }

    // Drops repeated first words in place (the first stays), then returns them.
    QStringList getGroups();

    QList<Keyword *> getKeywords() const { return keywords; }
    void addKeyword(Keyword *keyword) { keywords.append(keyword); }
    void setKeywords(const QList<Keyword *> &list) { keywords = list; }
    void removeKeywordAt(int index);
    void removeKeywords(const QList<Keyword *> &list);
    void removeKeywordByName(const QString &name);
    QStringList getKeywordNames() const;

    // Gives every engine result of the profile the indices a rank run stores
    // it by: `profileIndex` (the profile's place in the main window's list),
    // its keyword's place in the keyword list and its place among the
    // keyword's effective results; a result outside them gets engine index -1.
    // Commands that build or rebuild results call it, so a result's first
    // check can never land on another keyword. `entries` shares one load's
    // entry lists.
    void setResultIndices(int profileIndex, EffectiveEntries *entries = nullptr) const;

    QMultiHash<QString, QString> getWordHash() const { return wordHash; }
    // Maps each keyword's first word to its text and lists the first words.
    void buildWordHash();

private:
    QMultiHash<QString, QString> wordHash;
    QStringList groups{QString(QLatin1String(""))};
    QString url;
    QString createTime;
    int keywordCount = 0;
    QList<Keyword *> keywords;
};
