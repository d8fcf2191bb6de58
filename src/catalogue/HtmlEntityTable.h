#pragma once

#include <QStringList>

// The HTML entity table: "numeric=named" texts, first &#34; &#38; &#60; &#62;,
// then one per code from 160 to 255.
const QStringList &htmlEntityTable();
