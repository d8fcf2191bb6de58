// Proxy store: the proxy table, the areas' assignments of profile entries, and
// proxy passwords in the credential store.
#include "ProxyAssignmentKey.h"
#include "ProxyItem.h"
#include "RankSchema.h"
#include "SqlDb.h"
#include "SqlTransaction.h"
#include "platform/Logging.h"
#include "platform/SecretStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace RankSchema;

namespace {

// A proxy's name among the stored passwords; older versions named its own
// entry of the credential store so.
QString secretName(const QString &address, int port)
{
    // Gives names such as "proxy/host:8080". The user name is not part of it, so rows with the
    // same address and port share one password.
    return QLatin1String("proxy/") + address + QLatin1Char(':') + QString::number(port);
}

// The one entry of the credential store that holds every proxy password, as
// a JSON object from proxy name to password: a start reads the store once,
// however many proxies there are.
const QString kProxySecrets = QStringLiteral("proxies");

// An empty hash becomes "{}", which decodeSecrets accepts as an object. That lets an entry without
// passwords be told from a damaged one.
QString encodeSecrets(const QHash<QString, QString> &passwords)
{
    QJsonObject object;
    for (auto it = passwords.cbegin(); it != passwords.cend(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Adds to passwords as it goes, so after a false result the hash may hold part of the entries and
// must not be used. Empty passwords are skipped, since a missing name means the same.
bool decodeSecrets(const QString &text, QHash<QString, QString> *passwords)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that is not valid JSON gives a null document, which is no object, so this covers parse
    // errors too.
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One value of another type refuses the whole entry instead of losing that password
        // unnoticed.
        if (!it.value().isString())
            return false;
        const QString password = it.value().toString();
        if (!password.isEmpty())
            passwords->insert(it.key(), password);
    }
    return true;
}

// A key as the program writes it now, so keys stored by earlier versions
// compare equal to the same key made today.
QString canonicalKey(const QString &key)
{
    // Text that does not parse as a key is returned as it is, so it still equals itself when
    // compared.
    const std::optional<ProxyAssignmentKey::Parts> parts = ProxyAssignmentKey::parse(key);
    return parts ? ProxyAssignmentKey::make(parts->url, parts->entry) : key;
}

// Works on its own copy of the list and keeps first occurrences in order: a, b, a gives a, b.
QStringList firstOfEach(QStringList list)
{
    list.removeDuplicates();
    return list;
}

} // namespace

// Builds one item per row and then fills in the passwords, which come from the credential store
// or, failing that, from the row. Along the way it moves passwords found in the table to the
// store. Each item is constructed with owner; a failed query gives an empty list.
QList<ProxyItem *> SqlDb::getProxies(QObject *owner)
{
    QList<ProxyItem *> proxies;
    // Runs parallel to proxies: the entry at index i is the password column of the proxy at index
    // i.
    QStringList storedPasswords;
    {
        // The block ends the query before the credential store is asked and the proxy table is
        // written.
        QSqlQuery query(db);
        if (!exec(query, QStringLiteral("SELECT * FROM proxy ORDER BY id ASC")))
            return proxies;
        const QSqlRecord record = query.record();
        const int address = record.indexOf(Proxy::address);
        const int port = record.indexOf(Proxy::port);
        const int country = record.indexOf(Proxy::country);
        const int status = record.indexOf(Proxy::status);
        const int type = record.indexOf(Proxy::type);
        const int method = record.indexOf(Proxy::method);
        const int username = record.indexOf(Proxy::username);
        const int password = record.indexOf(Proxy::password);
        const int engines = record.indexOf(Proxy::engines);
        while (query.next()) {
            auto *proxy = new ProxyItem(owner);
            proxy->address = query.value(address).toString();
            proxy->port = query.value(port).toInt();
            proxy->country = query.value(country).toString();
            proxy->status = query.value(status).toString();
            proxy->type = query.value(type).toString();
            proxy->method = query.value(method).toString();
            proxy->username = query.value(username).toString();
            proxy->engines = query.value(engines).toString();
            proxies.append(proxy);
            // Must stay paired with the append above, even for an empty column, or later rows
            // would get a neighbour's password.
            storedPasswords.append(query.value(password).toString());
        }
    }

    // Passwords are looked up once the rows are read: the credential store may
    // run an event loop, and a clear password is moved out of the file here.
    if (proxies.isEmpty())
        return proxies;
    // Only the first call reads the store. After a failure the state is Unavailable, and listing
    // the proxies again does not ask once more; keepProxyPasswords does.
    if (m_proxySecrets == ProxySecrets::Unread)
        readProxySecrets();
    const bool inStore = m_proxySecrets == ProxySecrets::Read;
    // Rows holding a clear password: an older version kept it there.
    QList<const ProxyItem *> clear;
    bool newInStore = false;
    for (qsizetype i = 0; i < proxies.size(); ++i) {
        ProxyItem *proxy = proxies.at(i);
        const QString name = secretName(proxy->address, proxy->port);
        const QString &column = storedPasswords.at(i);
        const auto known = m_proxyPasswords.constFind(name);
        // A password already known wins over the column, which is then only a leftover copy to
        // clear.
        if (known != m_proxyPasswords.constEnd()) {
            proxy->password = known.value();
        } else {
            proxy->password = column;
            if (!column.isEmpty()) {
                // The hash now holds a password that the stored entry may lack, so the entry has
                // to be written before the column is emptied.
                m_proxyPasswords.insert(name, column);
                newInStore = true;
            }
        }
        // Every filled column is listed, also where the store already had the password.
        if (!column.isEmpty())
            clear.append(proxy);
    }

    // The clear copies go only once the store holds the passwords.
    if (!clear.isEmpty()) {
        // The columns stay filled if the store was not read, or if a needed write failed. When
        // every password was known already, no write is needed and the columns can be cleared at
        // once.
        if (!inStore || (newInStore && !writeProxySecrets())) {
            SecretStore::reportUnavailableOnce();
        } else {
            SqlTransaction transaction(db);
            bool ok = transaction.isActive();
            for (const ProxyItem *proxy : std::as_const(clear)) {
                // After the first failure ok stays false, the remaining updates are skipped and
                // nothing is committed.
                ok = ok && write(QStringLiteral("UPDATE proxy SET password=? WHERE address=? AND port=?"),
                                 {QString(QLatin1String("")), proxy->address, proxy->port});
            }
            if (ok)
                transaction.commit();
        }
    }
    return proxies;
}

// Fills m_proxyPasswords and returns true once the state is Read. It looks for the single entry
// first; if there is none, it collects the entries kept per proxy and joins them into one.
bool SqlDb::readProxySecrets()
{
    if (m_proxySecrets == ProxySecrets::Read)
        return true;
    SecretStore *store = SecretStore::instance();
    QString text;
    QHash<QString, QString> stored;
    QStringList older;
    bool missing = false;
    switch (store->read(kProxySecrets, &text)) {
    case SecretStore::Status::Ok:
        if (!decodeSecrets(text, &stored)) {
            // Left as it is: written over, it would lose every password.
            qCWarning(lcDb).noquote() << "The proxy passwords in the credential store cannot be read";
            m_proxySecrets = ProxySecrets::Unavailable;
            SecretStore::reportUnavailableOnce();
            return false;
        }
        break;
    case SecretStore::Status::NotFound: {
        // None stored in one entry yet: gather the entries an older version
        // kept, one per proxy of this file.
        missing = true;
        QSqlQuery query(db);
        // The state is still Unread after this return, so the next call tries the whole reading
        // again.
        if (!exec(query, QStringLiteral("SELECT address, port FROM proxy ORDER BY id")))
            return false;
        const int address = query.record().indexOf(Proxy::address);
        const int port = query.record().indexOf(Proxy::port);
        while (query.next()) {
            const QString name = secretName(query.value(address).toString(), query.value(port).toInt());
            QString secret;
            const SecretStore::Status status = store->read(name, &secret);
            // Gives up the whole collection. A single entry written from part of the passwords
            // would be found at the next start, and the entry that failed would not be asked for
            // again.
            if (status == SecretStore::Status::Failed) {
                m_proxySecrets = ProxySecrets::Unavailable;
                SecretStore::reportUnavailableOnce();
                return false;
            }
            // The name is noted even when its password is empty, so that the needless entry is
            // removed as well.
            if (status == SecretStore::Status::Ok) {
                older.append(name);
                if (!secret.isEmpty())
                    stored.insert(name, secret);
            }
        }
        break;
    }
    case SecretStore::Status::Failed:
        m_proxySecrets = ProxySecrets::Unavailable;
        SecretStore::reportUnavailableOnce();
        return false;
    }

    // What this run set while the store could not be reached stays.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (!m_proxyPasswords.contains(it.key()))
            m_proxyPasswords.insert(it.key(), it.value());
    }
    // Has to come before the write below, because writeProxySecrets refuses in any other state.
    m_proxySecrets = ProxySecrets::Read;
    // Written, even empty, so the next start finds it and asks for no other.
    if (missing && writeProxySecrets()) {
        // Reached only after the joined entry was written, so each password is stored in at least
        // one place throughout. A removal that fails is only logged, as the joined entry is found
        // first from then on.
        for (const QString &name : std::as_const(older)) {
            if (store->remove(name) == SecretStore::Status::Failed)
                qCWarning(lcDb).noquote() << "The older stored password of" << name << "could not be removed";
        }
    }
    // True even if the joined entry could not be written: the passwords are known for this run,
    // and the separate entries are still there for the next start.
    return true;
}

// Replaces the whole entry with the hash, not just what changed. In any state but Read the hash
// may lack stored passwords, and writing it would erase them.
bool SqlDb::writeProxySecrets()
{
    return m_proxySecrets == ProxySecrets::Read &&
           SecretStore::instance()->store(kProxySecrets, encodeSecrets(m_proxyPasswords)) == SecretStore::Status::Ok;
}

// Sets the password of each proxy given, or forgets it where the password is empty. There is no
// result: a store that cannot be written is reported here, and the caller's rows stay as they are.
void SqlDb::keepProxyPasswords(const QList<QPair<ProxyAddress, QString>> &passwords)
{
    if (passwords.isEmpty())
        return;
    // Read first, so the write keeps what is stored; a store that failed
    // before is asked again, as the user has just changed something.
    if (m_proxySecrets != ProxySecrets::Read)
        readProxySecrets();
    bool changed = false;
    bool anyPassword = false;
    for (const auto &[proxy, password] : passwords) {
        const QString name = secretName(proxy.first, proxy.second);
        // remove() stands before "|| changed" so that it runs for every proxy. The other way
        // round, the first change would stop all later removals.
        if (password.isEmpty()) {
            // Drops whatever an earlier proxy of this address left.
            changed = m_proxyPasswords.remove(name) > 0 || changed;
        } else {
            anyPassword = true;
            // value() gives a null string for an unknown name, which differs from a non-empty
            // password, so a new name counts as a change.
            changed = changed || m_proxyPasswords.value(name) != password;
            m_proxyPasswords.insert(name, password);
        }
    }
    // If nothing changed, the store is left alone. After a failed read writeProxySecrets returns
    // false, so a change then goes on to the report below.
    if (!changed || writeProxySecrets())
        return;
    // Kept for this run; the only copy when the store failed.
    if (anyPassword)
        SecretStore::reportUnavailableOnce();
    else
        qCWarning(lcDb).noquote() << "Removed proxy passwords could not be removed from the credential store";
}

// Address and port together identify a proxy, so the same address with another port is a different
// one.
bool SqlDb::isProxyExist(const QString &address, int port)
{
    QSqlQuery query(db);
    return exec(query, QStringLiteral("SELECT address, port FROM proxy WHERE address=? AND port=?"), {address, port}) &&
           query.next();
}

// Hands a list of one to addProxies, with the values in the field order of NewProxy, where the
// user name and password come before type and status. An existing proxy gives true without being
// changed.
bool SqlDb::addProxy(const QString &address, int port, const QString &country, const QString &type,
                     const QString &status, const QString &username, const QString &password, const QString &method)
{
    return addProxies({{address, port, country, username, password, type, status, method}});
}

// Reads the table once, inserts the proxies it lacks in one transaction, and passes on their
// passwords after the commit. If an insert fails, no row of the call is kept.
bool SqlDb::addProxies(const QList<NewProxy> &proxies, int *added)
{
    // Set first, so that a caller sees 0 on each path that returns false.
    if (added)
        *added = 0;
    // Points into the caller's list, which stays unchanged during the call.
    QList<const NewProxy *> stored;
    {
        // The block ends the transaction before the credential store is used.
        SqlTransaction transaction(db);
        if (!transaction.isActive())
            return false;
        // The table is read once: an import of thousands of lines would
        // otherwise scan it twice for each line.
        QSet<ProxyAddress> present;
        QHash<QString, QString> areaLists;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!exec(query, QStringLiteral("SELECT address, port, country, engines FROM proxy ORDER BY id")))
            return false;
        const QSqlRecord record = query.record();
        const int addressIndex = record.indexOf(Proxy::address);
        const int portIndex = record.indexOf(Proxy::port);
        const int countryIndex = record.indexOf(Proxy::country);
        const int enginesIndex = record.indexOf(Proxy::engines);
        QHash<QString, QStringList> seenLists;
        while (query.next()) {
            present.insert({query.value(addressIndex).toString(), query.value(portIndex).toInt()});
            // The first row of an area creates its list and adds one text to it, so no list is
            // empty when last() is taken below.
            QStringList &lists = seenLists[query.value(countryIndex).toString()];
            const QString list = query.value(enginesIndex).toString();
            // A list seen before keeps its early place: rows holding X, Y, X give X, Y, and the
            // area's list is Y although its last row holds X.
            if (!lists.contains(list))
                lists.append(list);
        }
        // Ends the read of the proxy table before rows are inserted into it.
        query = QSqlQuery();
        // As getCountryProxyEngines reads it: the last of the area's distinct lists.
        for (auto it = seenLists.cbegin(); it != seenLists.cend(); ++it)
            areaLists.insert(it.key(), it.value().last());

        // An area without any proxy yet gets an empty, non-null list.
        const QString empty(QLatin1String(""));
        for (const NewProxy &proxy : proxies) {
            // Skips proxies already stored, leaving their other fields alone, and repeats within
            // the same list.
            if (present.contains({proxy.address, proxy.port}))
                continue;
            // A proxy added to an area serves the area's assignments at once.
            const QString engines = areaLists.value(proxy.country, empty);
            // The password column is filled with empty text; the password itself goes to the
            // credential store further down.
            const KeptRun run = runKept(QStringLiteral("INSERT INTO proxy(address, port, country, type, status, "
                                                       "username, password, method, engines) VALUES(?, ?, ?, ?, ?, "
                                                       "?, ?, ?, ?)"),
                                        {proxy.address, proxy.port, proxy.country, proxy.type, proxy.status,
                                         proxy.username, empty, proxy.method, engines});
            if (!run)
                return false;
            // Makes a second mention of the same address and port later in the list count as
            // present.
            present.insert({proxy.address, proxy.port});
            areaLists.insert(proxy.country, engines);
            stored.append(&proxy);
        }
        if (!transaction.commit())
            return false;
    }
    QList<QPair<ProxyAddress, QString>> passwords;
    for (const NewProxy *proxy : std::as_const(stored))
        passwords.append({{proxy->address, proxy->port}, proxy->password});
    // Only new proxies are passed on, so the password of an existing one is not replaced. An empty
    // password clears what may be left under the same name. The rows are committed by now, so a
    // store that fails does not turn the result into false.
    keepProxyPasswords(passwords);
    // Counts rows inserted: a list of five with two already stored gives 3.
    if (added)
        *added = int(stored.size());
    return true;
}

QString SqlDb::getCountryProxyEngines(const QString &country)
{
    // The last of the area's distinct lists, in the order first seen.
    const QStringList lists = firstOfEach(
        readTexts(QStringLiteral("SELECT engines FROM proxy WHERE country=? ORDER BY id"), {country}, Proxy::engines));
    // An unknown area or a failed read gives an empty, non-null string.
    return lists.isEmpty() ? QString(QLatin1String("")) : lists.last();
}

bool SqlDb::removeProxy(const QString &address, int port)
{
    return removeProxies({{address, port}});
}

// Deletes all the rows or none. A proxy that is not in the table is no error, and a password kept
// under its name is still dropped.
bool SqlDb::removeProxies(const QList<ProxyAddress> &proxies)
{
    {
        SqlTransaction transaction(db);
        if (!transaction.isActive())
            return false;
        for (const ProxyAddress &proxy : proxies) {
            if (!runKept(QStringLiteral("DELETE FROM proxy WHERE address=? AND port=?"), {proxy.first, proxy.second}))
                return false;
        }
        if (!transaction.commit())
            return false;
    }
    // The passwords go only once the rows are gone for good.
    QList<QPair<ProxyAddress, QString>> passwords;
    // The null password is what tells keepProxyPasswords to forget the entry.
    for (const ProxyAddress &proxy : proxies)
        passwords.append({proxy, QString()});
    keepProxyPasswords(passwords);
    return true;
}

bool SqlDb::updateProxyStatus(const QString &address, int port, const QString &status)
{
    return write(QStringLiteral("UPDATE proxy SET status=? WHERE address=? AND port=?"), {status, address, port});
}

// Puts the same list on every proxy of the area, replacing what each held. To move single keys
// between areas, reassignProxyKeys keeps the other areas in step.
bool SqlDb::setCountryProxyEngines(const QString &engines, const QString &country)
{
    return write(QStringLiteral("UPDATE proxy SET engines=? WHERE country=?"), {engines, country});
}

bool SqlDb::updateCountryProxyEngines(const QString &engines, const QString &country)
{
    return setCountryProxyEngines(engines, country);
}

// Reads the list of the area's first proxy, where getCountryProxyEngines picks the last of the
// distinct lists.
QString SqlDb::getProxyEnginesOfCountry(const QString &country)
{
    return readText(QStringLiteral("SELECT engines FROM proxy WHERE country=? ORDER BY id"), {country}, Proxy::engines);
}

QString SqlDb::getAllProxyEngines()
{
    return getProxyEngineLists().join(QString());
}

// Proxies of one area are given the same list by setCountryProxyEngines, so dropping repeats
// spares callers from parsing one text many times.
QStringList SqlDb::getProxyEngineLists()
{
    return firstOfEach(readTexts(QStringLiteral("SELECT engines FROM proxy ORDER BY id"), {}, Proxy::engines));
}

// Compares the parsed URL and entry, not the text, so the way a key is written does not matter.
// The search ends at the first match.
bool SqlDb::isEngineUsingProxy(const QString &url, const QString &engineId)
{
    qCDebug(lcDb).noquote() << "isEngineUsingProxy" << url << engineId;
    const ProxyAssignmentKey::Parts wanted{url, engineId};
    for (const QString &list : getProxyEngineLists()) {
        for (const QString &key : ProxyAssignmentKey::split(list)) {
            const std::optional<ProxyAssignmentKey::Parts> parts = ProxyAssignmentKey::parse(key);
            qCDebug(lcDb).noquote() << (parts ? parts->url : key) << (parts ? parts->entry : QString());
            // An empty optional does not equal a value, so a part that failed to parse cannot
            // match.
            if (parts == wanted)
                return true;
        }
    }
    return false;
}

// Collects the profile's assigned entries in one read and then tests each id against the set,
// instead of reading the table for every id. An empty list of ids gives true.
bool SqlDb::areEnginesUsingProxy(const QString &url, const QStringList &engineIds)
{
    QSet<QString> assigned;
    for (const QString &list : getProxyEngineLists()) {
        for (const QString &key : ProxyAssignmentKey::split(list)) {
            const std::optional<ProxyAssignmentKey::Parts> parts = ProxyAssignmentKey::parse(key);
            if (parts && parts->url == url)
                assigned.insert(parts->entry);
        }
    }
    for (const QString &engineId : engineIds) {
        if (!assigned.contains(engineId))
            return false;
    }
    return true;
}

// Empties the assignments only; the proxies and their passwords stay.
bool SqlDb::clearProxyEngines()
{
    return write(QStringLiteral("UPDATE proxy SET engines=''"), {});
}

// The keys leave every other area and are added behind those the target area keeps.
bool SqlDb::moveProxyAssignments(const QStringList &keys, const QString &country)
{
    return reassignProxyKeys(keys, &country, false);
}

// The null country means that there is no target: the keys are taken out of every proxy.
bool SqlDb::removeProxyAssignments(const QStringList &keys)
{
    return reassignProxyKeys(keys, nullptr, false);
}

// The area ends up with just these keys, which also leave the other areas. Keys that the area held
// before and that are not listed lose their place there.
bool SqlDb::replaceAreaAssignments(const QString &country, const QStringList &keys)
{
    return reassignProxyKeys(keys, &country, true);
}

// Takes the keys out of every list and, if a country is given, puts them on all proxies of that
// area. With k1, k2 in one area and k3 in another, moving k2 to the second leaves k1 in the first
// and gives k3, k2 to the second.
bool SqlDb::reassignProxyKeys(const QStringList &keys, const QString *country, bool replace)
{
    QSet<QString> leaving;
    // Both sides of the comparison below use the canonical form, so a key is found in whichever
    // form it is stored.
    for (const QString &key : keys)
        leaving.insert(canonicalKey(key));
    // New texts are collected here and written after the query has closed, so rows do not change
    // while they are being read.
    QList<QPair<qint64, QString>> rows; // id, new assignments
    QList<qint64> areaIds;
    QString areaList;
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!exec(query, QStringLiteral("SELECT id, country, engines FROM proxy ORDER BY id")))
            return false;
        const QSqlRecord record = query.record();
        const int idIndex = record.indexOf(Proxy::id);
        const int countryIndex = record.indexOf(Proxy::country);
        const int enginesIndex = record.indexOf(Proxy::engines);
        while (query.next()) {
            QStringList kept;
            bool changed = false;
            for (const QString &key : ProxyAssignmentKey::split(query.value(enginesIndex).toString())) {
                // Only the comparison uses the canonical form. A key that stays is kept in its
                // stored form.
                if (leaving.contains(canonicalKey(key)))
                    changed = true;
                else
                    kept.append(key);
            }
            const qint64 id = query.value(idIndex).toLongLong();
            // Compared as text, so proxies stored without a country form an
            // area too, as the area list shows them.
            if (country && query.value(countryIndex).toString() == *country) {
                // The area's list as its first proxy holds it.
                if (areaIds.isEmpty())
                    areaList = ProxyAssignmentKey::join(kept);
                // Rows of the target area are noted whether or not they lost a key, because all of
                // them get the new list.
                areaIds.append(id);
                continue;
            }
            // Rows outside the area are written only if a key was taken from them.
            if (changed)
                rows.append({id, ProxyAssignmentKey::join(kept)});
        }
    }
    // Without a proxy in the target area the keys would have nowhere to go. Returning before the
    // first write keeps them in the areas that hold them now.
    if (country && areaIds.isEmpty())
        return false;
    if (country) {
        // areaList has already lost the leaving keys, so adding them does not double one: an area
        // with k1, k2 that is given k2 again ends with k1, k2. When replacing, the list starts
        // empty.
        QStringList list = replace ? QStringList() : ProxyAssignmentKey::split(areaList);
        list += keys;
        const QString text = ProxyAssignmentKey::join(list);
        for (qint64 id : std::as_const(areaIds))
            rows.append({id, text});
    }
    for (const auto &row : std::as_const(rows)) {
        if (!runKept(QStringLiteral("UPDATE proxy SET engines=? WHERE id=?"), {row.second, row.first}))
            return false;
    }
    return transaction.commit();
}

// Passes each parsed key to map, which returns the same key to keep it, an empty string to drop
// it, or another key to take its place. It opens no transaction: removeProject and renameProfile
// call it inside theirs, so a failure here undoes their other steps too.
bool SqlDb::rewriteProxyAssignments(
    const std::function<QString(const QString &key, const ProxyAssignmentKey::Parts &parts)> &map)
{
    // Collected first and written once the query is closed, so the table is not changed while it
    // is read.
    QList<QPair<qint64, QString>> changed;
    {
        QSqlQuery query(db);
        if (!exec(query, QStringLiteral("SELECT id, engines FROM proxy")))
            return false;
        const int idIndex = query.record().indexOf(Proxy::id);
        const int enginesIndex = query.record().indexOf(Proxy::engines);
        while (query.next()) {
            const QString list = query.value(enginesIndex).toString();
            QStringList keys;
            bool touched = false;
            for (const QString &key : ProxyAssignmentKey::split(list)) {
                // A part without "#" assigns nothing; leave it as it is.
                const std::optional<ProxyAssignmentKey::Parts> parts = ProxyAssignmentKey::parse(key);
                const QString mapped = parts ? map(key, *parts) : key;
                touched = touched || mapped != key;
                if (!mapped.isEmpty())
                    keys.append(mapped);
            }
            // Rows in which no key changed are left out, so their text is not joined anew and
            // stays exactly as stored.
            if (touched)
                changed.append({query.value(idIndex).toLongLong(), ProxyAssignmentKey::join(keys)});
        }
    }
    for (const auto &row : changed) {
        // Returns at the first failure with earlier rows already written; the caller's transaction
        // has to take them back.
        if (!write(QStringLiteral("UPDATE proxy SET engines=? WHERE id=?"), {row.second, row.first}))
            return false;
    }
    return true;
}
