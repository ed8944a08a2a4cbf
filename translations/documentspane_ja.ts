<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current document</source>
            <translation>現在の文書</translation>
        </message>
        <message>
            <source>Translate the currently visible page</source>
            <translation>表示中のページを翻訳</translation>
        </message>
        <message>
            <source>Translate selected text</source>
            <translation>選択したテキストを翻訳</translation>
        </message>
        <message>
            <source>Summarize current documentation</source>
            <translation>現在の文書を要約</translation>
        </message>
        <message>
            <source>The Office reading control bar supports target language switching, hovering, translation and summary of the current page; when you need to write back, select the text to confirm.</source>
            <translation>Office 閲覧コントロールバーでは、翻訳先言語の切り替え、ホバー、現在のページの翻訳と要約ができます。書き戻す場合は、テキストを選択して確定してください。</translation>
        </message>
        <message>
            <source>Select file…</source>
            <translation>ファイルを選択…</translation>
        </message>
        <message>
            <source>Export the entire translation</source>
            <translation>全文の翻訳を書き出す</translation>
        </message>
        <message>
            <source>Preview a bilingual document page</source>
            <translation>対訳文書ページのプレビュー</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>キャンセル</translation>
        </message>
        <message>
            <source>Open file</source>
            <translation>ファイルを開く</translation>
        </message>
        <message>
            <source>Office: Translate text, preserving workbook, paragraph and slide structure.</source>
            <translation>Office：ブック、段落、スライドの構造を保ったままテキストを翻訳します。</translation>
        </message>
        <message>
            <source>PDF: Keep the original page and generate a layout translation page according to the original coordinates; the scanned page will be automatically OCRed and the translation will be attached.</source>
            <translation>PDF：元のページを残し、元の座標に沿ってレイアウトした訳文ページを作成します。スキャンしたページは自動で OCR し、訳文を添付します。</translation>
        </message>
        <message>
            <source>PDFs that are password-protected and whose text cannot be read need to be password-protected first.</source>
            <translation>パスワードで保護され、テキストを読み取れない PDF は、先に保護を解除する必要があります。</translation>
        </message>
        <message>
            <source>Select or drag the file you want to export</source>
            <translation>書き出すファイルを選択またはドラッグ</translation>
        </message>
        <message>
            <source>The ".%1$@" format is not supported yet. Please drag in a DOCX, XLSX, PPTX, PDF or TXT file.</source>
            <translation>「.%1$@」形式にはまだ対応していません。DOCX、XLSX、PPTX、PDF、TXT のファイルをドラッグしてください。</translation>
        </message>
        <message>
            <source>Translating %1$@ text...</source>
            <translation>%1$@ 件のテキストを翻訳中...</translation>
        </message>
        <message>
            <source>Reading document…</source>
            <translation>文書を読み込み中…</translation>
        </message>
        <message>
            <source>Translating PDF · %1$@ / %2$@ segments</source>
            <translation>PDF を翻訳中 · %1$@ / %2$@ 件</translation>
        </message>
        <message>
            <source>Translation canceled.</source>
            <translation>翻訳をキャンセルしました。</translation>
        </message>
        <message>
            <source>LibreOffice documents can hover or read the entire page of the currently visible page, and also support the export of independent translations.</source>
            <translation>LibreOffice の文書は、表示中のページをホバーまたはページ全体で読み取れ、独立した訳文の書き出しにも対応します。</translation>
        </message>
    </context>
</TS>
