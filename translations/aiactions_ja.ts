<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Natural</source>
            <translation>自然</translation>
        </message>
        <message>
            <source>Professional</source>
            <translation>ビジネス</translation>
        </message>
        <message>
            <source>Friendly</source>
            <translation>フレンドリー</translation>
        </message>
        <message>
            <source>Concise</source>
            <translation>簡潔</translation>
        </message>
        <message>
            <source>Polite</source>
            <translation>丁寧</translation>
        </message>
        <message>
            <source>Japanese business</source>
            <translation>日本語ビジネス敬語</translation>
        </message>
        <message>
            <source>Customer support</source>
            <translation>カスタマーサポート</translation>
        </message>
        <message>
            <source>Summary return cannot be parsed</source>
            <translation>要約の結果を解析できません</translation>
        </message>
        <message>
            <source>Explanation returns cannot be parsed</source>
            <translation>解説の結果を解析できません</translation>
        </message>
        <message>
            <source>AI returns cannot be parsed</source>
            <translation>AI の応答を解析できません</translation>
        </message>
        <message>
            <source>Only the local mode is turned on; continuous questioning and picture understanding need to turn off this mode and use the configured model.</source>
            <translation>ローカル専用モードがオンです。続けて質問したり画像を理解させたりするには、このモードをオフにして設定済みのモデルを使ってください。</translation>
        </message>
        <message>
            <source>Continuous questioning returns that it cannot be parsed.</source>
            <translation>追加の質問への回答を解析できません。</translation>
        </message>
        <message>
            <source>Only local mode is turned on; AI dialogue and picture understanding need to turn off this mode to use the configured model.</source>
            <translation>ローカル専用モードがオンです。AI との対話や画像の理解には、このモードをオフにして設定済みのモデルを使ってください。</translation>
        </message>
        <message>
            <source>AI dialogue returns cannot be parsed</source>
            <translation>AI との対話の応答を解析できません</translation>
        </message>
        <message>
            <source>Meeting minutes require a configured AI model.</source>
            <translation>議事録の作成には設定済みの AI モデルが必要です。</translation>
        </message>
        <message>
            <source>Writing mode returns Unable to parse</source>
            <translation>作成モードの結果を解析できません</translation>
        </message>
        <message>
            <source>Capability test returns cannot be parsed</source>
            <translation>機能テストの応答を解析できません</translation>
        </message>
        <message>
            <source>The model did not correctly recognize the test image. Return: %1$@</source>
            <translation>モデルはテスト画像を正しく認識できませんでした。応答：%1$@</translation>
        </message>
        <message>
            <source>The interface did not return valid JSON. Return: %1$@</source>
            <translation>インターフェースが有効な JSON を返しませんでした。応答：%1$@</translation>
        </message>
        <message>
            <source>The interface does not confirm the shutdown inference parameter. Return: %1$@</source>
            <translation>インターフェースは推論（思考）をオフにするパラメーターを確認できませんでした。応答：%1$@</translation>
        </message>
        <message>
            <source>Base URL is invalid</source>
            <translation>ベース URL が無効です</translation>
        </message>
        <message>
            <source>The model is connected, but the underlying text instructions are not completed. Return: %1$@</source>
            <translation>モデルには接続できましたが、基本的なテキスト指示を完了できませんでした。応答：%1$@</translation>
        </message>
    </context>
</TS>
