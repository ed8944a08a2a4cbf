<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Save screenshot</source>
            <translation>スクリーンショットを保存</translation>
        </message>
        <message>
            <source>Drag and drop to select an area · Supports annotation, stickers, translation and QR code recognition · Esc to cancel</source>
            <translation>ドラッグして範囲を選択 · 注釈、ピン留め、翻訳、QR コード認識に対応 · Esc でキャンセル</translation>
        </message>
        <message>
            <source>Screen recording permission is required, please authorize and take a screenshot again.</source>
            <translation>画面収録の権限が必要です。許可してからもう一度スクリーンショットを撮ってください。</translation>
        </message>
        <message>
            <source>Screen capture failed, please check the "Screen Recording" permission and try again.</source>
            <translation>画面のキャプチャに失敗しました。「画面収録」の権限を確認して、もう一度お試しください。</translation>
        </message>
        <message>
            <source>Copied screenshot (%1$@ × %2$@) to clipboard.</source>
            <translation>スクリーンショット（%1$@ × %2$@）をクリップボードにコピーしました。</translation>
        </message>
        <message>
            <source>The screenshot has been copied and can be pasted directly with Ctrl+V</source>
            <translation>スクリーンショットをコピーしました。Ctrl+V でそのまま貼り付けられます</translation>
        </message>
        <message>
            <source>The screenshot sticker is pinned to the screen.</source>
            <translation>スクリーンショットを画面にピン留めしました。</translation>
        </message>
        <message>
            <source>Wheel zoom · Double click to close · Right click for more operations</source>
            <translation>ホイールで拡大縮小 · ダブルクリックで閉じる · 右クリックでその他の操作</translation>
        </message>
        <message>
            <source>Please select the area to be scanned first</source>
            <translation>先に読み取る範囲を選択してください</translation>
        </message>
        <message>
            <source>No QR code or barcode detected in selection</source>
            <translation>選択範囲に QR コードやバーコードが見つかりません</translation>
        </message>
        <message>
            <source>%1$@ codes identified and copied to clipboard</source>
            <translation>%1$@ 個のコードを認識してクリップボードにコピーしました</translation>
        </message>
        <message>
            <source>Failed to add to AI Assistant: %1$@</source>
            <translation>AI アシスタントに追加できませんでした：%1$@</translation>
        </message>
        <message>
            <source>The image could not be encoded as PNG.</source>
            <translation>画像を PNG に変換できませんでした。</translation>
        </message>
        <message>
            <source>Veltora Pro-Screenshot-%1$@.png</source>
            <translation>Veltora Pro-スクリーンショット-%1$@.png</translation>
        </message>
        <message>
            <source>Failed to save screenshot PNG: %1$@</source>
            <translation>スクリーンショットの PNG を保存できませんでした：%1$@</translation>
        </message>
        <message>
            <source>Screenshot saved to %1$@</source>
            <translation>スクリーンショットを %1$@ に保存しました</translation>
        </message>
    </context>
</TS>
