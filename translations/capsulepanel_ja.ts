<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Once completed, you can view the results here</source>
            <translation>完了後、ここで結果を確認できます</translation>
        </message>
        <message>
            <source>The operation acts directly on the current content</source>
            <translation>操作は現在のコンテンツに直接適用されます</translation>
        </message>
        <message>
            <source>Resetting…</source>
            <translation>リセット中…</translation>
        </message>
        <message>
            <source>Repair permissions with one click</source>
            <translation>ワンクリックで権限を修復</translation>
        </message>
        <message>
            <source>The translation is displayed directly on the original web page</source>
            <translation>翻訳は元のウェブページに直接表示されます</translation>
        </message>
        <message>
            <source>Restore web page</source>
            <translation>ウェブページを元に戻す</translation>
        </message>
        <message>
            <source>Copy results</source>
            <translation>結果をコピー</translation>
        </message>
        <message>
            <source>Open automation settings</source>
            <translation>オートメーション設定を開く</translation>
        </message>
        <message>
            <source>Re-translate web page</source>
            <translation>ウェブページを再翻訳</translation>
        </message>
        <message>
            <source>Open application</source>
            <translation>アプリケーションを開く</translation>
        </message>
        <message>
            <source>Permission settings</source>
            <translation>権限設定</translation>
        </message>
        <message>
            <source>Restart app</source>
            <translation>アプリを再起動</translation>
        </message>
        <message>
            <source>Permissions fix</source>
            <translation>権限の修復</translation>
        </message>
        <message>
            <source>Drag panel</source>
            <translation>パネルをドラッグ</translation>
        </message>
        <message>
            <source>Hold down the title bar and drag the panel</source>
            <translation>タイトルバーを押したままパネルをドラッグ</translation>
        </message>
        <message>
            <source>Delineate words</source>
            <translation>選択語</translation>
        </message>
        <message>
            <source>Open the selection toolbar</source>
            <translation>選択ツールバーを開く</translation>
        </message>
        <message>
            <source>Translate the content of the current input box</source>
            <translation>現在の入力欄の内容を翻訳</translation>
        </message>
        <message>
            <source>Screenshot</source>
            <translation>スクリーンショット</translation>
        </message>
        <message>
            <source>Frame the screen area and annotate/translate it</source>
            <translation>画面の範囲を選んで注釈・翻訳</translation>
        </message>
        <message>
            <source>Open clipboard history</source>
            <translation>クリップボード履歴を開く</translation>
        </message>
        <message>
            <source>Open full workbench</source>
            <translation>ワークベンチ全体を開く</translation>
        </message>
        <message>
            <source>Collapse into minimalist capsule</source>
            <translation>ミニマルなカプセルに折りたたむ</translation>
        </message>
        <message>
            <source>Collapse as alien pet</source>
            <translation>エイリアンペットに折りたたむ</translation>
        </message>
        <message>
            <source>Velto is working</source>
            <translation>Velto が作業中です</translation>
        </message>
        <message>
            <source>Veltora Pro</source>
            <translation>Veltora Pro</translation>
        </message>
        <message>
            <source>Read control bar</source>
            <translation>閲読コントロールバー</translation>
        </message>
        <message>
            <source>Translation:</source>
            <translation>翻訳：</translation>
        </message>
        <message>
            <source>Translating %1$@ · %2$@-%3$@ / %4$@ segments</source>
            <translation>%1$@ を翻訳中 · %2$@-%3$@ / %4$@ セグメント</translation>
        </message>
        <message>
            <source>Translate files</source>
            <translation>ファイルを翻訳</translation>
        </message>
        <message>
            <source>Reading %1$@…</source>
            <translation>%1$@ を読み込み中…</translation>
        </message>
        <message>
            <source>Document translation completed · %1$@</source>
            <translation>文書の翻訳が完了しました · %1$@</translation>
        </message>
        <message>
            <source>Translation generated: %1$@
Save location: %2$@</source>
            <translation>翻訳を生成しました：%1$@
保存先：%2$@</translation>
        </message>
        <message>
            <source>PDF translation completed · %1$@</source>
            <translation>PDF の翻訳が完了しました · %1$@</translation>
        </message>
        <message>
            <source>Exported bilingual PDF: %1$@
Save location: %2$@</source>
            <translation>対訳 PDF を書き出しました：%1$@
保存先：%2$@</translation>
        </message>
        <message>
            <source>Recognizing picture text: %1$@…</source>
            <translation>画像の文字を認識中：%1$@…</translation>
        </message>
        <message>
            <source>Unable to read image: %1$@</source>
            <translation>画像を読み込めません：%1$@</translation>
        </message>
        <message>
            <source>No text recognized in image %1$@.</source>
            <translation>画像 %1$@ から文字を認識できませんでした。</translation>
        </message>
        <message>
            <source>The image text has been recognized and the translation card is popping up.</source>
            <translation>画像の文字を認識しました。翻訳カードを表示しています。</translation>
        </message>
        <message>
            <source>Drag image · %1$@</source>
            <translation>ドラッグした画像 · %1$@</translation>
        </message>
        <message>
            <source>The ".%1$@" format is not currently supported. It supports dragging in DOCX, XLSX, PPTX, PDF, TXT/MD/RTF or common image files for translation.</source>
            <translation>「.%1$@」形式には現在対応していません。DOCX、XLSX、PPTX、PDF、TXT/MD/RTF または一般的な画像ファイルをドラッグして翻訳できます。</translation>
        </message>
        <message>
            <source>Bilingual translation has been generated: %1$@

%2$@</source>
            <translation>対訳を生成しました：%1$@

%2$@</translation>
        </message>
    </context>
</TS>
