<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Caption audio is not installed</source>
            <translation>字幕の音声コンポーネントがインストールされていません</translation>
        </message>
        <message>
            <source>Speech recognition is not installed</source>
            <translation>音声認識がインストールされていません</translation>
        </message>
        <message>
            <source>No sound server is running (%1$@).</source>
            <translation>サウンドサーバーが動作していません（%1$@）。</translation>
        </message>
        <message>
            <source>No available monitor is detected and system audio capture cannot be started.</source>
            <translation>利用可能なモニターが検出されないため、システム音声の取り込みを開始できません。</translation>
        </message>
        <message>
            <source>The sound server refused to record: %1$@</source>
            <translation>サウンドサーバーが録音を拒否しました：%1$@</translation>
        </message>
        <message>
            <source>The sound server stopped the recording: %1$@</source>
            <translation>サウンドサーバーが録音を停止しました：%1$@</translation>
        </message>
    </context>
</TS>
