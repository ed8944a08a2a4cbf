<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Only an installed copy of Veltora Pro can connect a browser. Install it under %1$@, then connect again.</source>
            <translation>ブラウザに接続できるのはインストール済みの Veltora Pro だけです。%1$@ の下にインストールしてから、もう一度接続してください。</translation>
        </message>
        <message>
            <source>The folder %1$@ could not be created.</source>
            <translation>フォルダ %1$@ を作成できませんでした。</translation>
        </message>
        <message>
            <source>The file %1$@ could not be written: %2$@</source>
            <translation>ファイル %1$@ を書き込めませんでした: %2$@</translation>
        </message>
    </context>
</TS>
