<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ is not running.</source>
            <translation>%1$@ は起動していません。</translation>
        </message>
        <message>
            <source>Browser scripting is disabled in %1$@. %2$@</source>
            <translation>%1$@ ではブラウザのスクリプトが無効になっています。%2$@</translation>
        </message>
        <message>
            <source>No text was captured from %1$@, the page may be empty, rendered by canvas, or requires scrolling to load. You can try "OCR capture".</source>
            <translation>%1$@ からテキストを取得できませんでした。ページが空であるか、canvas で描画されているか、スクロールしないと読み込まれない可能性があります。「OCR 取得」をお試しください。</translation>
        </message>
        <message>
            <source>The foreground application window cannot be found.</source>
            <translation>前面のアプリのウインドウが見つかりません。</translation>
        </message>
        <message>
            <source>%1$@ There are currently no open windows.</source>
            <translation>%1$@ には現在開いているウインドウがありません。</translation>
        </message>
        <message>
            <source>Open a regular webpage in this browser, then check again.</source>
            <translation>このブラウザで通常のウェブページを開いてから、もう一度確認してください。</translation>
        </message>
        <message>
            <source>Unable to compile script</source>
            <translation>スクリプトをコンパイルできません</translation>
        </message>
        <message>
            <source>The browser returned an unexpected result. Open a regular webpage and check again.</source>
            <translation>ブラウザから予期しない結果が返されました。通常のウェブページを開いてから、もう一度確認してください。</translation>
        </message>
        <message>
            <source>Accessibility</source>
            <translation>アクセシビリティ</translation>
        </message>
        <message>
            <source>Screen recording</source>
            <translation>画面収録</translation>
        </message>
        <message>
            <source>Automation</source>
            <translation>オートメーション</translation>
        </message>
        <message>
            <source>Language and region</source>
            <translation>言語と地域</translation>
        </message>
        <message>
            <source>Keyboard and dictation</source>
            <translation>キーボードと音声入力</translation>
        </message>
        <message>
            <source>Microphone</source>
            <translation>マイク</translation>
        </message>
        <message>
            <source>Speech recognition</source>
            <translation>音声認識</translation>
        </message>
        <message>
            <source>Voice input</source>
            <translation>サウンド入力</translation>
        </message>
        <message>
            <source>Cannot reset permissions because the running app has no Bundle ID.</source>
            <translation>実行中のアプリに Bundle ID がないため、権限をリセットできません。</translation>
        </message>
        <message>
            <source>Legacy permission records (%1$@/%2$@) have been reset. Please re-check the accessibility features and screen recording of Veltora Pro in the pop-up "System Settings", and then click "Restart app to make permissions effective".</source>
            <translation>古い権限の記録（%1$@/%2$@）をリセットしました。表示された「システム設定」で Veltora Pro のアクセシビリティと画面収録をもう一度オンにしてから、「アプリを再起動して権限を有効にする」をクリックしてください。</translation>
        </message>
        <message>
            <source>An attempt was made to reset legacy permission records (%1$@/%2$@ items successful). If the switch in the system settings is still abnormal, please select Veltora Pro, click "-" in the lower left corner to delete the old entry, click "+" to re-add, and then restart the app.</source>
            <translation>古い権限の記録のリセットを試みました（%1$@/%2$@ 件成功）。システム設定のスイッチがまだおかしい場合は、Veltora Pro を選んで左下の「-」をクリックして古い項目を削除し、「+」をクリックして追加し直してから、アプリを再起動してください。</translation>
        </message>
        <message>
            <source>Currently run directly from the temporary tarball directory, macOS does not save accessibility authorizations. Please exit Veltora Pro first, drag Veltora Pro.app to the "Applications" folder and then reopen it from "Applications".</source>
            <translation>現在、一時的な展開フォルダから直接実行されているため、macOS はアクセシビリティの許可を保存しません。いったん Veltora Pro を終了し、Veltora Pro.app を「アプリケーション」フォルダにドラッグしてから、「アプリケーション」から開き直してください。</translation>
        </message>
        <message>
            <source>The current running location is not in "Application" (%1$@), and the system may not match the accessibility permissions you checked in the system settings. Please move to "Applications" and restart; if you are already in "Applications" and turn on the switch, please click "One-click Repair Permissions" below and restart the App.</source>
            <translation>現在の実行場所は「アプリケーション」ではありません（%1$@）。そのため、システム設定でオンにしたアクセシビリティの権限とシステムが一致しない可能性があります。「アプリケーション」に移動して再起動してください。すでに「アプリケーション」にあり、スイッチもオンになっている場合は、下の「ワンクリックで権限を修復」をクリックしてアプリを再起動してください。</translation>
        </message>
        <message>
            <source>The current version of Veltora Pro has not been granted Accessibility permissions. If you see that the switch is turned on in the system settings, it is usually because the old authorization record has expired after the overwrite update or the app has not been restarted - click "One-click Repair Permissions" below to reset the old record and re-check it, then click "Restart app" to restore it.</source>
            <translation>このバージョンの Veltora Pro にはアクセシビリティの権限がまだ与えられていません。システム設定でスイッチがオンになっているのにこの表示が出る場合は、上書きアップデートで古い許可の記録が無効になったか、アプリを再起動していないことが原因です。下の「ワンクリックで権限を修復」をクリックして古い記録をリセットし、もう一度オンにしてから「アプリを再起動」をクリックすると元に戻ります。</translation>
        </message>
        <message>
            <source>Translating…</source>
            <translation>翻訳中…</translation>
        </message>
        <message>
            <source>Translate web page</source>
            <translation>ウェブページを翻訳</translation>
        </message>
        <message>
            <source>Translate documents</source>
            <translation>書類を翻訳</translation>
        </message>
        <message>
            <source>Translate window</source>
            <translation>ウインドウを翻訳</translation>
        </message>
        <message>
            <source>Summary page</source>
            <translation>ページを要約</translation>
        </message>
        <message>
            <source>Summary document</source>
            <translation>書類を要約</translation>
        </message>
        <message>
            <source>Export translation</source>
            <translation>全文の翻訳を書き出す</translation>
        </message>
        <message>
            <source>Summary window</source>
            <translation>ウインドウを要約</translation>
        </message>
        <message>
            <source>Cut to the content that needs to be translated first</source>
            <translation>まず翻訳したい内容に切り替えてください</translation>
        </message>
    </context>
</TS>
