<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Translating to %1$@ · This batch of %2$@ paragraphs</source>
            <translation>%1$@に翻訳中 · 今回 %2$@ 段落</translation>
        </message>
        <message>
            <source>Translating new content · %1$@ paragraph</source>
            <translation>新しい内容を翻訳中 · %1$@ 段落</translation>
        </message>
        <message>
            <source>The translation will be displayed directly on the web page</source>
            <translation>翻訳はウェブページ上に直接表示されます</translation>
        </message>
        <message>
            <source>Translating · This batch has been processed %1$@</source>
            <translation>翻訳中 · 今回の処理済み %1$@</translation>
        </message>
        <message>
            <source>Web incremental translation: %1$@</source>
            <translation>ウェブの追加翻訳：%1$@</translation>
        </message>
    </context>
</TS>
