<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Text recognition is not installed</source>
            <translation>文字認識がインストールされていません</translation>
        </message>
        <message>
            <source>screen</source>
            <translation>画面</translation>
        </message>
        <message>
            <source>%1$@ (screen text)</source>
            <translation>%1$@（画面のテキスト）</translation>
        </message>
        <message>
            <source>No area to take screenshot found.</source>
            <translation>スクリーンショットを撮る領域が見つかりません。</translation>
        </message>
        <message>
            <source>Screen Recording permission is needed for OCR. Enable Veltora Pro in System Settings, then restart the app.</source>
            <translation>OCR には「画面収録」の許可が必要です。システム設定で Veltora Pro を有効にしてから、アプリを再起動してください。</translation>
        </message>
        <message>
            <source>Screenshot reading failed.</source>
            <translation>スクリーンショットを読み込めませんでした。</translation>
        </message>
        <message>
            <source>screencapture failed (exit code %1$@). Please confirm that &quot;Screen Recording&quot; permission has been granted.</source>
            <translation>スクリーンショットに失敗しました（終了コード %1$@）。「画面収録」の許可が与えられていることを確認してください。</translation>
        </message>
        <message>
            <source>Screen recording permission is required to use OCR compatibility mode.</source>
            <translation>OCR 互換モードを使うには画面収録の許可が必要です。</translation>
        </message>
        <message>
            <source>&quot;Screen recording&quot; permission is required to add screenshots to explanations. Please take a screenshot again after authorization.</source>
            <translation>説明にスクリーンショットを追加するには「画面収録」の許可が必要です。許可した後、もう一度スクリーンショットを撮ってください。</translation>
        </message>
        <message>
            <source>OCR failed: %1$@</source>
            <translation>OCR に失敗しました：%1$@</translation>
        </message>
        <message>
            <source>the language data for %1$@ is not installed (%2$@)</source>
            <translation>%1$@ の言語データがインストールされていません（%2$@）</translation>
        </message>
        <message>
            <source>the text recogniser stopped with an error</source>
            <translation>文字認識エンジンがエラーで停止しました</translation>
        </message>
        <message>
            <source>The image format cannot be read.</source>
            <translation>この画像形式は読み込めません。</translation>
        </message>
        <message>
            <source>Image compression failed.</source>
            <translation>画像の圧縮に失敗しました。</translation>
        </message>
    </context>
</TS>
