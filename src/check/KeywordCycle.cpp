#include "KeywordCycle.h"

#include <QtGlobal>

bool KeywordCycle::pauseBefore(int index, int enginesPerKeyword, int keywordsPerCycle)
{
    // The average entry count of the profiles is 0 when there are more
    // profiles than entries.
    const int perKeyword = qMax(1, enginesPerKeyword);
    if (index > 0 && index % perKeyword == 0)
        m_counter = index / perKeyword;
    if (keywordsPerCycle < 1)
        return false;
    return m_counter >= keywordsPerCycle && m_counter % keywordsPerCycle == 0;
}
