<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Could not write %1$@: %2$@</source>
            <translation>%1$@ に書き込めませんでした: %2$@</translation>
        </message>
        <message>
            <source>Nothing was drawn.</source>
            <translation>何も描画されませんでした。</translation>
        </message>
        <message>
            <source>The surface %1$@ cannot be drawn in this version yet.</source>
            <translation>このバージョンではサーフェス %1$@ をまだ描画できません。</translation>
        </message>
    </context>
</TS>
