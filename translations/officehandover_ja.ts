<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Text selected in the document. Choose an action.</source>
            <translation>文書内のテキストが選択されました。操作を選んでください。</translation>
        </message>
    </context>
</TS>
