<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_GB">
<context>
    <name>SecretStore</name>
    <message>
        <source>Credential store unavailable</source>
        <translation>Schlüsselbund nicht erreichbar</translation>
    </message>
    <message>
        <source>The system&apos;s credential store (keyring) could not be reached.&lt;br&gt;Your search-API keys and proxy passwords are kept only until Pollwick closes; they are not saved anywhere in clear text.</source>
        <translation>Der Schlüsselbund des Systems war nicht erreichbar.&lt;br&gt;Ihre Such-API-Schlüssel und Proxy-Passwörter bleiben nur bis zum Schließen von Pollwick erhalten; sie werden nirgends im Klartext gespeichert.</translation>
    </message>
</context>
<context>
    <name>LoadingSplash</name>
    <message>
        <source>Loading data... please wait...</source>
        <translation>Daten werden geladen... bitte warten...</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>All Profiles</source>
        <translation>Alle Profile</translation>
    </message>
    <message>
        <source>Update Failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Not in %1</source>
        <translation>Nicht in %1</translation>
    </message>
</context>
</TS>
