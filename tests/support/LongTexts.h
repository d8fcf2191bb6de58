#pragma once

#include <QString>

// Names as long as users' own get, for the tests of what shows them.
namespace LongTexts {

// A site address of 119 characters with a path and a query holding "&".
inline const QString kQueryAddress =
    QStringLiteral("http://www.alpha-shop.example/garden-furniture/outdoor-living/patio-sets/index.php?"
                   "category=lounge&ref=newsletter&pg=12");
// A long-tail keyword of 65 characters.
inline const QString kLongTailKeyword =
    QStringLiteral("Wholesale Outdoor Wicker Garden Furniture Manufacturers Worldwide");

// A keyword of 118 Japanese characters, 354 bytes in a file name.
inline const QString kJapaneseKeyword = QStringLiteral(
    "東京都内で人気の格安ビジネスホテルを駅からの近さと口コミ評価で比較できる予約サイトのおすすめランキングと、"
    "大阪や京都や福岡など全国の主要都市で朝食付きや大浴場付きの安いプランを探す出張や家族旅行の方のための最新の"
    "宿泊情報まとめ記事です。");

// A keyword of 300 Latin characters.
inline QString latinKeyword()
{
    QString keyword;
    while (keyword.size() < 300)
        keyword += QStringLiteral("cheap waterproof hiking boots for women with wide feet ");
    return keyword.left(300);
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
