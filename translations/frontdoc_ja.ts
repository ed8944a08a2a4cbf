<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>There is currently no recognized document (docx/pptx/xlsx/pdf) in the foreground.</source>
            <translation>前面に認識できるドキュメント（docx/pptx/xlsx/pdf）がありません。</translation>
        </message>
        <message>
            <source>PDF does not support direct overwriting of the original file, please use "Export the entire translation".</source>
            <translation>PDF は元のファイルへの直接上書きに対応していません。「全文翻訳を書き出す」をご利用ください。</translation>
        </message>
        <message>
            <source>%1$@ / %2$@ segment</source>
            <translation>%1$@ / %2$@ セグメント</translation>
        </message>
        <message>
            <source>The entire bilingual PDF has been exported: %1$@. Each original page is followed by a translation page that preserves the original format; scanned pages have a text-only translation page appended to them. The original document has not been changed.</source>
            <translation>対訳 PDF 全体を書き出しました：%1$@。各原文ページの後ろに、元の書式を保った翻訳ページが続きます。スキャンされたページにはテキストのみの翻訳ページが追加されます。元のドキュメントは変更されていません。</translation>
        </message>
        <message>
            <source>Replacement: %1$@ has been completed in the original file and reopened. No new files are generated; a restore point "rollback last replacement" is required.</source>
            <translation>置換：%1$@ を元のファイル内で完了し、開き直しました。新しいファイルは作成されません。元に戻すには「前回の置換を取り消す」を使ってください。</translation>
        </message>
        <message>
            <source>The entire translation: %1$@ has been exported and opened with the default application. The original document has not been changed.</source>
            <translation>全文翻訳：%1$@ を書き出し、既定のアプリケーションで開きました。元のドキュメントは変更されていません。</translation>
        </message>
        <message>
            <source>There is no record that can be rolled back ("writing back to the original file" has not been done during this startup).</source>
            <translation>取り消せる記録がありません（今回の起動中に「元のファイルへの書き戻し」は行われていません）。</translation>
        </message>
        <message>
            <source>Restored to original text before replacement: %1$@</source>
            <translation>置換前の原文に戻しました：%1$@</translation>
        </message>
        <message>
            <source>Document file read directly: %1$@ (more accurate than OCR)</source>
            <translation>ドキュメントファイルを直接読み込みました：%1$@（OCR より正確です）</translation>
        </message>
    </context>
</TS>
