<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser script failed (%1$@): %2$@</source>
            <translation>ブラウザスクリプトの実行に失敗しました（%1$@）：%2$@</translation>
        </message>
        <message>
            <source>Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window that it opens with its own profile: open it with Relaunch in the browser settings, then try web translation again.</source>
            <translation>%1$@ のブラウザ自動操作はまだ許可されていません。Veltora Pro は、専用のプロファイルで開いた %2$@ のウインドウでのみページスクリプトを実行します。ブラウザ設定の「再起動」でそのウインドウを開いてから、もう一度 Web 翻訳をお試しください。</translation>
        </message>
        <message>
            <source>Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: open that window with Relaunch in the browser settings.</source>
            <translation>Veltora Pro は、専用のプロファイルで開いた %1$@ のウインドウでのみページスクリプトを実行します。ブラウザ設定の「再起動」でそのウインドウを開いてください。</translation>
        </message>
        <message>
            <source>The content returned by the browser is not legal UTF-8</source>
            <translation>ブラウザが返した内容は正しい UTF-8 ではありません</translation>
        </message>
        <message>
            <source>Page script returns error: %1$@</source>
            <translation>ページスクリプトがエラーを返しました：%1$@</translation>
        </message>
    </context>
</TS>
