#include "ListOrder.h"

#include "model/SqlDb.h"
#include "model/SqlTransaction.h"

bool ListOrder::write(SqlDb *db, const QStringList &profileOrder, const QHash<int, QStringList> &keywordOrders)
{
    SqlTransaction transaction(db->database());
    if (!transaction.isActive())
        return false;
    for (int i = 0; i < profileOrder.size(); ++i) {
        const QString &url = profileOrder.at(i);
        if (!db->setProfileSortId(url, i))
            return false;
        // Keyed by the profile's final position, so a keyword order follows
        // its profile wherever the profile was moved.
        const QStringList keywords = keywordOrders.value(i);
        for (int j = 0; j < keywords.size(); ++j) {
            if (!db->setKeywordSortId(url, keywords.at(j), j))
                return false;
        }
    }
    return transaction.commit();
}
