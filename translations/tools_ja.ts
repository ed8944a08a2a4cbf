<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>not supported by the running instance</source>
            <translation>実行中のインスタンスはこの操作に対応していません</translation>
        </message>
        <message>
            <source>The running instance closed the connection without an answer.</source>
            <translation>実行中のインスタンスが応答せずに接続を閉じました。</translation>
        </message>
        <message>
            <source>Veltora Pro is not running. Start it, then run the tool again.</source>
            <translation>Veltora Pro が起動していません。起動してから、もう一度ツールを実行してください。</translation>
        </message>
    </context>
</TS>
