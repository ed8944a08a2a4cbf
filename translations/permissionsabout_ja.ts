<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>General settings</source>
            <translation>一般設定</translation>
        </message>
        <message>
            <source>Global shortcuts</source>
            <translation>グローバルショートカット</translation>
        </message>
        <message>
            <source>Global gestures</source>
            <translation>グローバルジェスチャー</translation>
        </message>
        <message>
            <source>API keys</source>
            <translation>API キー</translation>
        </message>
        <message>
            <source>Translation history</source>
            <translation>翻訳履歴</translation>
        </message>
        <message>
            <source>Translation cache</source>
            <translation>翻訳キャッシュ</translation>
        </message>
        <message>
            <source>Quit the community edition of Veltora before importing history, clipboard items, or cache.</source>
            <translation>履歴、クリップボードの項目、キャッシュを読み込む前に、Veltora コミュニティ版を終了してください。</translation>
        </message>
        <message>
            <source>The system keyring did not store the imported API key: %1$@</source>
            <translation>システムのキーリングが読み込んだ API キーを保存できませんでした：%1$@</translation>
        </message>
        <message>
            <source>Import from community Veltora</source>
            <translation>コミュニティ版 Veltora から読み込む</translation>
        </message>
        <message>
            <source>Community Veltora data was found. Copy selected data to Veltora Pro? The community edition stays unchanged.</source>
            <translation>コミュニティ版 Veltora のデータが見つかりました。選択したデータを Veltora Pro にコピーしますか？コミュニティ版は変更されません。</translation>
        </message>
        <message>
            <source>Global shortcuts and gestures can conflict when both editions are running.</source>
            <translation>両方のエディションを同時に実行すると、グローバルショートカットとジェスチャーが競合することがあります。</translation>
        </message>
        <message>
            <source>Quit community Veltora before importing files. Settings can be imported while it runs.</source>
            <translation>ファイルを読み込む前にコミュニティ版 Veltora を終了してください。設定は実行中でも読み込めます。</translation>
        </message>
        <message>
            <source>Do not import</source>
            <translation>読み込まない</translation>
        </message>
        <message>
            <source>Maybe later</source>
            <translation>後で</translation>
        </message>
        <message>
            <source>Choose what to import…</source>
            <translation>読み込む内容を選択…</translation>
        </message>
        <message>
            <source>Import selected</source>
            <translation>選択した項目を読み込む</translation>
        </message>
        <message>
            <source>Run self-test</source>
            <translation>セルフテストを実行</translation>
        </message>
        <message>
            <source>Running…</source>
            <translation>実行中…</translation>
        </message>
        <message>
            <source>System permissions</source>
            <translation>システム権限</translation>
        </message>
        <message>
            <source>Used to read text in any App window (universal crawl path).</source>
            <translation>あらゆるアプリのウインドウのテキストを読み取るために使います（汎用の取得経路）。</translation>
        </message>
        <message>
            <source>Used for OCR back-up: recognize text locally after intercepting the current window.</source>
            <translation>OCR のバックアップ用：現在のウインドウを取り込んだあと、ローカルでテキストを認識します。</translation>
        </message>
        <message>
            <source>The current running location is not the installed location (%1$@), and the desktop may not keep the permissions granted to it. Please install Veltora Pro and open the installed copy.</source>
            <translation>現在の実行場所はインストール先ではありません（%1$@）。デスクトップが付与された権限を保持しない場合があります。Veltora Pro をインストールし、インストールしたものを開いてください。</translation>
        </message>
        <message>
            <source>Open application folder</source>
            <translation>アプリケーションフォルダを開く</translation>
        </message>
        <message>
            <source>Resetting...</source>
            <translation>リセット中...</translation>
        </message>
        <message>
            <source>Text in other applications can only be read while the desktop's accessibility switch is on. Click "Turn on accessibility" to turn it on; applications that were already open, Veltora Pro among them, read their text only after they restart: then click "Restart the app for permissions to take effect".</source>
            <translation>デスクトップのアクセシビリティのスイッチがオンのときだけ、ほかのアプリのテキストを読み取れます。「アクセシビリティをオンにする」をクリックしてオンにしてください。すでに開いていたアプリ（Veltora Pro を含む）は再起動後にテキストを読み取れるようになります。その後「権限を有効にするためにアプリを再起動」をクリックしてください。</translation>
        </message>
        <message>
            <source>Turn on accessibility</source>
            <translation>アクセシビリティをオンにする</translation>
        </message>
        <message>
            <source>If other applications cannot be read after an update, click here to turn the desktop's accessibility on again.</source>
            <translation>アップデート後にほかのアプリを読み取れない場合は、ここをクリックしてデスクトップのアクセシビリティを再びオンにしてください。</translation>
        </message>
        <message>
            <source>Authorized</source>
            <translation>許可済み</translation>
        </message>
        <message>
            <source>Turning on the desktop's accessibility...</source>
            <translation>デスクトップのアクセシビリティをオンにしています...</translation>
        </message>
        <message>
            <source>Browser scripting permissions</source>
            <translation>ブラウザのスクリプト権限</translation>
        </message>
        <message>
            <source>Open the browser's window that runs page scripts, open a regular webpage in it, then check here.</source>
            <translation>ページスクリプトを実行できるブラウザのウインドウを開き、そこで通常のウェブページを開いてから、ここで確認してください。</translation>
        </message>
        <message>
            <source>About</source>
            <translation>情報</translation>
        </message>
        <message>
            <source>Import from community Veltora…</source>
            <translation>コミュニティ版 Veltora から読み込む…</translation>
        </message>
        <message>
            <source>Operating position</source>
            <translation>実行場所</translation>
        </message>
        <message>
            <source>API keys and session tokens are stored in the system keyring (Secret Service); content is sent only to Veltora Cloud or the custom model endpoint you configure.</source>
            <translation>API キーとセッショントークンはシステムのキーリング（Secret Service）に保存されます。内容は Veltora Cloud または設定したカスタムモデルのエンドポイントにのみ送信されます。</translation>
        </message>
        <message>
            <source>Community Veltora is running. Global shortcuts and gestures may conflict; keep them enabled in only one edition.</source>
            <translation>コミュニティ版 Veltora が実行中です。グローバルショートカットとジェスチャーが競合する可能性があるため、どちらか一方のエディションでのみ有効にしてください。</translation>
        </message>
        <message>
            <source>Not needed here: Veltora Pro runs page scripts only in the browser window it opens itself, which asks for no permission.</source>
            <translation>ここでは不要です：Veltora Pro はページスクリプトを自分で開いたブラウザウィンドウでのみ実行し、権限は必要ありません。</translation>
        </message>
        <message>
            <source>No permission is needed for it on X11.</source>
            <translation>X11 では権限は必要ありません。</translation>
        </message>
        <message>
            <source>Self-test</source>
            <translation>セルフテスト</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>バージョン</translation>
        </message>
        <message>
            <source>Build</source>
            <translation>ビルド</translation>
        </message>
    </context>
</TS>
