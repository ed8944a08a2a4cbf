<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Barcode detection is not installed</source>
            <translation>バーコード認識がインストールされていません</translation>
        </message>
        <message>
            <source>fine</source>
            <translation>細</translation>
        </message>
        <message>
            <source>in</source>
            <translation>中</translation>
        </message>
        <message>
            <source>thick</source>
            <translation>太</translation>
        </message>
        <message>
            <source>Rectangular box</source>
            <translation>四角形</translation>
        </message>
        <message>
            <source>Oval frame</source>
            <translation>楕円</translation>
        </message>
        <message>
            <source>Straight line</source>
            <translation>直線</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>矢印</translation>
        </message>
        <message>
            <source>Brush</source>
            <translation>ブラシ</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>テキスト</translation>
        </message>
        <message>
            <source>Highlighter pen</source>
            <translation>蛍光ペン</translation>
        </message>
        <message>
            <source>Mosaic</source>
            <translation>モザイク</translation>
        </message>
        <message>
            <source>Gaussian blur</source>
            <translation>ぼかし</translation>
        </message>
        <message>
            <source>Serial number mark</source>
            <translation>番号マーク</translation>
        </message>
        <message>
            <source>Drag toolbar</source>
            <translation>ツールバーをドラッグ</translation>
        </message>
        <message>
            <source>Texture to screen</source>
            <translation>画面に貼り付け</translation>
        </message>
        <message>
            <source>Screenshot translation (translated to %1$@)</source>
            <translation>スクリーンショット翻訳（%1$@ に翻訳）</translation>
        </message>
        <message>
            <source>Switch translation target language and translate</source>
            <translation>翻訳先の言語を切り替えて翻訳</translation>
        </message>
        <message>
            <source>Extract text (OCR automatic copy)</source>
            <translation>テキストを抽出（OCR で自動コピー）</translation>
        </message>
        <message>
            <source>Recognize QR code/barcode</source>
            <translation>QR コード/バーコードを認識</translation>
        </message>
        <message>
            <source>Send question to AI assistant</source>
            <translation>AI アシスタントに質問を送信</translation>
        </message>
        <message>
            <source>Cancel screenshot (Esc)</source>
            <translation>スクリーンショットをキャンセル（Esc）</translation>
        </message>
        <message>
            <source>Particles</source>
            <translation>粒度</translation>
        </message>
        <message>
            <source>Blurred</source>
            <translation>ぼかし</translation>
        </message>
        <message>
            <source>Strength: %1$@</source>
            <translation>強さ：%1$@</translation>
        </message>
        <message>
            <source>Thickness: %1$@</source>
            <translation>太さ：%1$@</translation>
        </message>
        <message>
            <source>Enter text…</source>
            <translation>テキストを入力…</translation>
        </message>
        <message>
            <source>Drag and drop to select the screenshot area · Support annotation, mosaic, sticker, translation, word prompt and QR code recognition · Esc to cancel</source>
            <translation>ドラッグしてスクリーンショットの範囲を選択 · 注釈、モザイク、貼り付け、翻訳、単語ヒント、QR コード認識に対応 · Esc でキャンセル</translation>
        </message>
    </context>
</TS>
