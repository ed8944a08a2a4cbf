<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>This PDF file cannot be opened.</source>
            <translation>この PDF ファイルを開けません。</translation>
        </message>
        <message>
            <source>The entire PDF did not recognize translatable text; the OCR of the scanned page did not read the content.</source>
            <translation>PDF 全体から翻訳できるテキストが認識されませんでした。スキャンページの OCR でも内容を読み取れませんでした。</translation>
        </message>
        <message>
            <source>Translation PDF writing failed.</source>
            <translation>翻訳 PDF の書き込みに失敗しました。</translation>
        </message>
        <message>
            <source>The number of PDF translations is inconsistent with the original text</source>
            <translation>PDF の翻訳数が原文と一致しません</translation>
        </message>
        <message>
            <source>(No translatable text was recognized on this page, please check the original page retained on the previous page.)</source>
            <translation>（このページでは翻訳できるテキストが認識されませんでした。前のページに残した元のページをご確認ください。）</translation>
        </message>
        <message>
            <source>Translation on page %1$@ / %2$@</source>
            <translation>%1$@ / %2$@ ページの翻訳</translation>
        </message>
        <message>
            <source>(No translation on this page)</source>
            <translation>（このページには翻訳がありません）</translation>
        </message>
    </context>
</TS>
