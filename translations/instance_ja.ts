<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro cannot make sure that it runs only once, so it does not start.</source>
            <translation>Veltora Pro は一つだけ実行されることを確認できないため、起動しません。</translation>
        </message>
        <message>
            <source>The folder %1$@ is not private to this user.</source>
            <translation>フォルダ %1$@ はこのユーザー専用ではありません。</translation>
        </message>
        <message>
            <source>Veltora Pro is already running, and the addresses given are too long to hand over to it.</source>
            <translation>Veltora Pro はすでに実行中ですが、指定されたアドレスが長すぎて引き渡せません。</translation>
        </message>
        <message>
            <source>Veltora Pro is already running but does not answer. Try again, or quit the running Veltora Pro first.</source>
            <translation>Veltora Pro はすでに実行中ですが、応答がありません。もう一度試すか、実行中の Veltora Pro を先に終了してください。</translation>
        </message>
    </context>
</TS>
