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
    </context>
</TS>
