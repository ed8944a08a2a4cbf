<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ is not available yet.</source>
            <translation>%1$@ はまだ利用できません。</translation>
        </message>
    </context>
</TS>
