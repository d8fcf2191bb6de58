#pragma once

#include <QList>
#include <QString>
#include <QTest>

#include <utility>

// Names as long as users' own get, for the tests of what shows them.
namespace LongTexts {

// A site address of 119 characters with a path and a query holding "&".
inline const QString kQueryAddress =
    QStringLiteral("http://www.alpha-shop.example/garden-furniture/outdoor-living/patio-sets/index.php?"
                   "category=lounge&ref=newsletter&pg=12");
// A long-tail keyword of 65 characters.
inline const QString kLongTailKeyword =
    QStringLiteral("Wholesale Outdoor Wicker Garden Furniture Manufacturers Worldwide");

// Keywords wider than a table: a long-tail one of more than a hundred
// characters, a Japanese one of 118 and one of 300 words and spaces.
inline const QString kHundredCharacterKeyword =
    QStringLiteral("best ergonomic retractable garden hose reel with wall mount bracket and 100 ft expandable hose "
                   "for small backyards");
inline const QString kJapaneseKeyword = QStringLiteral("ベランダや小さな庭でも使いやすい軽量で丈夫な伸縮式ガーデンホ"
                                                       "ースリールと壁掛けブラケットのセット商品を探している初心者向"
                                                       "けのおすすめ比較ランキングと口コミ評価まとめ二千二十四年最新"
                                                       "版の選び方ガイドと失敗しないための注意点と使い方のコツ集");
inline QString veryLongKeyword()
{
    QString keyword = QStringLiteral("lightweight");
    while (keyword.size() < 300)
        keyword += QStringLiteral(" garden hose reel with hose guide");
    return keyword.left(300);
}

// The three, each with a name for a row of a test's table.
inline QList<std::pair<const char *, QString>> wideKeywords()
{
    return {{"over a hundred characters", kHundredCharacterKeyword},
            {"Japanese", kJapaneseKeyword},
            {"300 characters", veryLongKeyword()}};
}

// A test's table of sessions: each of the three in the session's first
// summary, and the longest after a summary of short keywords. Columns
// "keyword" and "longFirst".
inline void wideKeywordSessions()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("longFirst");
    for (const auto &[name, keyword] : wideKeywords())
        QTest::newRow(name) << keyword << true;
    QTest::newRow("300 characters, short keywords first") << veryLongKeyword() << false;
}

// A site address of about 300 characters, a path of many parts and a query
// holding "&".
inline QString veryLongAddress()
{
    QString url = QStringLiteral("https://www.outdoor-gear.example.com/en-gb/");
    while (url.size() < 280)
        url += QStringLiteral("hiking-boots/");
    return url + QStringLiteral("?lang=en&ref=news");
}

// Site addresses of 300 characters with no place to break a line after the
// host's start: one without "/" or "-", and one with a query only, holding "&".
inline QString unbrokenAddress()
{
    QString url = QStringLiteral("https://www.");
    while (url.size() < 300 - 8)
        url += QStringLiteral("abcdefghij");
    return url.left(300 - 8) + QStringLiteral(".example");
}

inline QString queryOnlyAddress()
{
    QString url = QStringLiteral("https://shop.example?utm_source=newsletter&utm_medium=email&utm_campaign=");
    while (url.size() < 300)
        url += QStringLiteral("springsale");
    return url.left(300);
}

} // namespace LongTexts
