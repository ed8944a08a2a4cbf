<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Enable system permissions as needed</source>
            <translation>必要に応じてシステム権限を有効にする</translation>
        </message>
        <message>
            <source>Authorization is only required when using the corresponding function. You can skip it at any time and complete it in "Settings → Permissions and About".</source>
            <translation>対応する機能を使うときだけ許可が必要です。いつでもスキップして、「設定 → 権限と情報」で後から完了できます。</translation>
        </message>
        <message>
            <source>Retest</source>
            <translation>再チェック</translation>
        </message>
        <message>
            <source>Accessibility functions (recommended to be turned on first)</source>
            <translation>アクセシビリティ（最初に有効にすることを推奨）</translation>
        </message>
        <message>
            <source>Required for the selection toolbar and for writing translations back to the original input box.</source>
            <translation>選択ツールバーと、翻訳を元の入力欄に書き戻すために必要です。</translation>
        </message>
        <message>
            <source>Optional permissions (enable when needed)</source>
            <translation>任意の権限（必要なときに有効化）</translation>
        </message>
        <message>
            <source>Screen recording (required for OCR and Office)</source>
            <translation>画面収録（OCR と Office に必要）</translation>
        </message>
        <message>
            <source>Automation &amp; browser switch (for web page translation)</source>
            <translation>オートメーションとブラウザのスイッチ（Web ページ翻訳用）</translation>
        </message>
        <message>
            <source>For webpage translation, grant Automation permission when the system asks. See Settings → Permissions for browser-specific steps and checks.</source>
            <translation>Web ページ翻訳では、システムに尋ねられたらオートメーションを許可してください。ブラウザごとの手順とチェックは「設定 → 権限」にあります。</translation>
        </message>
        <message>
            <source>This desktop has no settings page for automation; browsers are driven without one.</source>
            <translation>このデスクトップにはオートメーションの設定ページがありません。ブラウザはそれなしで操作されます。</translation>
        </message>
        <message>
            <source>The current running location is not in the installed location (%1$@), so the system will not keep the permissions granted in its settings. It is recommended to install Veltora Pro before opening it.</source>
            <translation>現在の実行場所がインストール先ではありません（%1$@）。システムは設定で許可した権限を保持しません。Veltora Pro をインストールしてから開くことをお勧めします。</translation>
        </message>
        <message>
            <source>Restart the app to take effect</source>
            <translation>アプリを再起動して反映</translation>
        </message>
        <message>
            <source>Ready</source>
            <translation>準備完了</translation>
        </message>
        <message>
            <source>Pending authorization</source>
            <translation>許可待ち</translation>
        </message>
        <message>
            <source>Go to authorization</source>
            <translation>許可しに行く</translation>
        </message>
        <message>
            <source>Permissions invalid after upgrade? Reset old records with one click</source>
            <translation>アップグレード後に権限が無効？古い記録をワンクリックでリセット</translation>
        </message>
        <message>
            <source>Cleaning up old TCC permission records...</source>
            <translation>古い TCC 権限記録を消去しています...</translation>
        </message>
        <message>
            <source>Let your whole desktop speak your language</source>
            <translation>デスクトップ全体をあなたの言語に</translation>
        </message>
        <message>
            <source>Word writing and dictionary</source>
            <translation>単語の書き込みと辞書</translation>
        </message>
        <message>
            <source>Select the text and the toolbar will appear; the phonetic symbols, phrases and example sentences of the word will automatically appear, and you can safely write it back to the input box.</source>
            <translation>テキストを選択するとツールバーが現れ、単語の発音記号・フレーズ・例文が自動で表示され、入力欄へ安全に書き戻せます。</translation>
        </message>
        <message>
            <source>In-situ web translation</source>
            <translation>Web ページのその場翻訳</translation>
        </message>
        <message>
            <source>Screenshot OCR &amp; Document</source>
            <translation>スクリーンショット OCR と文書</translation>
        </message>
        <message>
            <source>File drag-and-drop translation</source>
            <translation>ファイルのドラッグ＆ドロップ翻訳</translation>
        </message>
        <message>
            <source>Simply drag DOCX, XLSX, PPTX, PDF, TXT or images to the desktop capsule to translate.</source>
            <translation>DOCX、XLSX、PPTX、PDF、TXT や画像をデスクトップのカプセルにドラッグするだけで翻訳できます。</translation>
        </message>
        <message>
            <source>Choose a desktop floating control style</source>
            <translation>デスクトップのフローティングコントロールのスタイルを選ぶ</translation>
        </message>
        <message>
            <source>By default, the edge of the screen is adsorbed without blocking the field of view. It can be switched at any time in the settings or by right-clicking.</source>
            <translation>既定では画面の端に吸着し、視界を遮りません。設定や右クリックでいつでも切り替えられます。</translation>
        </message>
        <message>
            <source>Choose translation mode and target language</source>
            <translation>翻訳モードと翻訳先の言語を選ぶ</translation>
        </message>
        <message>
            <source>Start with zero-config Veltora Cloud, or connect your own OpenAI-compatible API / local Ollama anytime.</source>
            <translation>設定不要の Veltora Cloud で始めるか、いつでも独自の OpenAI 互換 API / ローカル Ollama に接続できます。</translation>
        </message>
        <message>
            <source>Default target language</source>
            <translation>既定の翻訳先言語</translation>
        </message>
        <message>
            <source>Account, capabilities, and glossary</source>
            <translation>アカウント、機能、用語集</translation>
        </message>
        <message>
            <source>Test a custom endpoint, see what its model can do and keep a glossary at any time under Settings.</source>
            <translation>「設定」でいつでもカスタムエンドポイントをテストし、モデルの機能を確認し、用語集を管理できます。</translation>
        </message>
        <message>
            <source>Open full engine configuration…</source>
            <translation>エンジンの詳細設定を開く…</translation>
        </message>
        <message>
            <source>No Base URL or API Key required. Veltora Cloud automatically routes between fast and accurate models.</source>
            <translation>Base URL も API キーも不要です。Veltora Cloud が高速モデルと高精度モデルを自動で振り分けます。</translation>
        </message>
        <message>
            <source>%1$@ · %2$@</source>
            <translation>%1$@ · %2$@</translation>
        </message>
        <message>
            <source>Sign in to Veltora Cloud</source>
            <translation>Veltora Cloud にサインイン</translation>
        </message>
        <message>
            <source>Use custom API key</source>
            <translation>カスタム API キーを使う</translation>
        </message>
        <message>
            <source>This build has no account service to sign in to. Use your own API key instead.</source>
            <translation>このビルドにはサインインできるアカウントサービスがありません。代わりに独自の API キーを使ってください。</translation>
        </message>
        <message>
            <source>Model name</source>
            <translation>モデル名</translation>
        </message>
        <message>
            <source>Quick check on common high-frequency operations</source>
            <translation>よく使う操作のクイックチェック</translation>
        </message>
        <message>
            <source>Remember the following gestures and shortcut keys to translate smoothly in any application without switching windows.</source>
            <translation>次のジェスチャーとショートカットキーを覚えれば、ウインドウを切り替えずにどのアプリでもスムーズに翻訳できます。</translation>
        </message>
        <message>
            <source>Input box replacement in place</source>
            <translation>入力欄をその場で置き換え</translation>
        </message>
        <message>
            <source>Translate and replace the contents of the focused input box. The shortcut can be changed in Settings.</source>
            <translation>フォーカスのある入力欄の内容を翻訳して置き換えます。ショートカットは設定で変更できます。</translation>
        </message>
        <message>
            <source>Clipboard history pop-up window</source>
            <translation>クリップボード履歴のポップアップ</translation>
        </message>
        <message>
            <source>Recall recently copied text, links and images at any time, and support category search, translation and one-click pasting (shortcut keys can be modified in settings).</source>
            <translation>最近コピーしたテキスト、リンク、画像をいつでも呼び出せ、分類検索、翻訳、ワンクリック貼り付けに対応します（ショートカットキーは設定で変更できます）。</translation>
        </message>
        <message>
            <source>Screenshot workbench / pure typing</source>
            <translation>スクリーンショット作業台 / テキスト抽出</translation>
        </message>
        <message>
            <source>Supports fixed-screen frame selection, annotation, mosaic, stickers, translation and QR code recognition (shortcut keys can be modified in settings).</source>
            <translation>画面を固定しての範囲選択、注釈、モザイク、ステッカー、翻訳、QR コード認識に対応します（ショートカットキーは設定で変更できます）。</translation>
        </message>
        <message>
            <source>Multi-modal writing translation</source>
            <translation>マルチモードの文章翻訳</translation>
        </message>
        <message>
            <source>Translate the current input box draft in a business, natural or polite tone, and display back-translation verification.</source>
            <translation>入力欄の下書きをビジネス・自然・丁寧な口調で翻訳し、逆翻訳による確認を表示します。</translation>
        </message>
        <message>
            <source>Browser in-situ translation</source>
            <translation>ブラウザでのその場翻訳</translation>
        </message>
        <message>
            <source>Switch between translation, bilingual comparison and fuzzy learning modes directly on the original web page without extension.</source>
            <translation>拡張機能なしで、元の Web ページ上で翻訳・対訳・ぼかし学習モードを切り替えられます。</translation>
        </message>
        <message>
            <source>Drag files to capsule</source>
            <translation>ファイルをカプセルへ</translation>
        </message>
        <message>
            <source>One-click file/picture translation</source>
            <translation>ワンクリックでファイル/画像を翻訳</translation>
        </message>
        <message>
            <source>Drag a PDF, DOCX, XLSX, PPTX, TXT or image into the desktop capsule to get started.</source>
            <translation>PDF、DOCX、XLSX、PPTX、TXT や画像をデスクトップのカプセルにドラッグすれば始められます。</translation>
        </message>
        <message>
            <source>Meet Veltora Pro</source>
            <translation>Veltora Pro の紹介</translation>
        </message>
        <message>
            <source>Engine &amp; account</source>
            <translation>エンジンとアカウント</translation>
        </message>
        <message>
            <source>Core permission</source>
            <translation>主要な権限</translation>
        </message>
        <message>
            <source>Quick operation</source>
            <translation>クイック操作</translation>
        </message>
        <message>
            <source>Veltora Pro User Guide</source>
            <translation>Veltora Pro ユーザーガイド</translation>
        </message>
        <message>
            <source>Skip guide</source>
            <translation>ガイドをスキップ</translation>
        </message>
        <message>
            <source>Previous step</source>
            <translation>前へ</translation>
        </message>
        <message>
            <source>Next step</source>
            <translation>次へ</translation>
        </message>
        <message>
            <source>Fold away to experience the suspended capsule</source>
            <translation>しまってフローティングカプセルを試す</translation>
        </message>
        <message>
            <source>Get started with Veltora Pro</source>
            <translation>Veltora Pro を使い始める</translation>
        </message>
        <message>
            <source>Screen &amp; system audio recording</source>
            <translation>画面とシステム音声の収録</translation>
        </message>
        <message>
            <source>Drag Veltora Pro into the list in your desktop's settings. If it is already listed, turn on its switch.</source>
            <translation>Veltora Pro をデスクトップの設定のリストにドラッグしてください。すでにある場合はスイッチをオンにしてください。</translation>
        </message>
        <message>
            <source>Drag the app or use Show in File Manager.</source>
            <translation>アプリをドラッグするか、「ファイルマネージャで表示」を使ってください。</translation>
        </message>
        <message>
            <source>If dragging is unavailable, use the Add (+) button in your desktop's settings. Restart if the system asks.</source>
            <translation>ドラッグできない場合は、デスクトップの設定の追加（+）ボタンを使ってください。システムに求められたら再起動してください。</translation>
        </message>
        <message>
            <source>Show in File Manager</source>
            <translation>ファイルマネージャで表示</translation>
        </message>
        <message>
            <source>Web pages, documents, words, screenshots and subtitles, translated where you read them, from the tray and the capsule at any time.</source>
            <translation>Web ページ、文書、単語、スクリーンショット、字幕を、トレイとカプセルからいつでも読んでいるその場で翻訳します。</translation>
        </message>
        <message>
            <source>Works in Chromium-family browsers (Chromium, Chrome, Edge, Brave, Vivaldi), providing bilingual comparison, hover translation and fuzzy learning mode.</source>
            <translation>Chromium 系ブラウザ（Chromium、Chrome、Edge、Brave、Vivaldi）で動作し、対訳表示、ホバー翻訳、ぼかし学習モードを提供します。</translation>
        </message>
        <message>
            <source>The frame selection screen can intelligently merge line breaks or simply mention text; LibreOffice documents support visible page reading and translation export.</source>
            <translation>範囲選択した画面の改行を賢く結合したり、テキストだけを抽出したりできます。LibreOffice の文書は表示中のページの読み取りと訳文の書き出しに対応します。</translation>
        </message>
        <message>
            <source>Used for screenshot translation, picture captioning, LibreOffice visible page recognition and system audio subtitles.</source>
            <translation>スクリーンショット翻訳、画像の文字認識、LibreOffice の表示中ページの認識、システム音声の字幕に使います。</translation>
        </message>
        <message>
            <source>If the accessibility bus is on but a permission still shows as not granted, restart Veltora Pro; applications opened before the bus was turned on must be restarted too before they can be read.</source>
            <translation>アクセシビリティバスがオンなのに権限が未許可と表示される場合は、Veltora Pro を再起動してください。バスをオンにする前に開いたアプリも、再起動するまで読み取れません。</translation>
        </message>
        <message>
            <source>Select text in any application and press the keys: the toolbar beside it translates, explains, polishes or writes back.</source>
            <translation>任意のアプリでテキストを選択してキーを押すと、横のツールバーで翻訳・説明・推敲・書き戻しができます。</translation>
        </message>
        <message>
            <source>Recognise the text of the whole window in front and translate it in Page results.</source>
            <translation>前面のウィンドウ全体の文字を認識し、ページの結果で翻訳します。</translation>
        </message>
        <message>
            <source>Summarise the page, document or window in front; the summary shows in the capsule.</source>
            <translation>前面のページ、文書またはウィンドウを要約し、要約はカプセルに表示されます。</translation>
        </message>
        <message>
            <source>Translate the text on the clipboard in the result card.</source>
            <translation>クリップボードのテキストを結果カードで翻訳します。</translation>
        </message>
        <message>
            <source>Works while a Veltora Pro window has the keyboard, not from other applications.</source>
            <translation>Veltora Pro のウィンドウがキーボード入力を受けているときに使え、他のアプリからは使えません。</translation>
        </message>
    </context>
</TS>
