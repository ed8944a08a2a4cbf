<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Another selection is being processed, please try again later.</source>
            <translation>別の選択範囲を処理中です。しばらくしてからもう一度お試しください。</translation>
        </message>
        <message>
            <source>The document or selection has changed, please select the text again.</source>
            <translation>ドキュメントまたは選択範囲が変更されました。もう一度テキストを選択してください。</translation>
        </message>
        <message>
            <source>No text selection was read. Please select the text in the document body and then click Translate.</source>
            <translation>選択されたテキストを読み取れませんでした。ドキュメント本文のテキストを選択してから「翻訳」をクリックしてください。</translation>
        </message>
    </context>
</TS>
