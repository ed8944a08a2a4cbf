<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation service missed some paragraphs, please try again; the original text was not considered as the translation.</source>
            <translation>翻訳サービスが一部の段落を返しませんでした。もう一度お試しください。原文を訳文として扱うことはありません。</translation>
        </message>
    </context>
</TS>
