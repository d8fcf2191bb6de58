#pragma once

// The five engines of the catalogue, numbered as rank rows and charts order them.
enum class SearchEngine : int { Google = 0, Yahoo = 1, Bing = 2, Ask = 3, AOL = 4 };
