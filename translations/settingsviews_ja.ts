<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Maximum number of crawled paragraphs: %1$@</source>
            <translation>取得する最大段落数：%1$@</translation>
        </message>
        <message>
            <source>Maximum number of characters captured: %1$@</source>
            <translation>取得する最大文字数：%1$@</translation>
        </message>
        <message>
            <source>Crawl strategy</source>
            <translation>取得方法</translation>
        </message>
        <message>
            <source>Preferred method</source>
            <translation>優先する方法</translation>
        </message>
        <message>
            <source>Browser script reads the full page and supports in-page bilingual view in the browser window that Veltora Pro opens with its own profile.
Accessibility reads visible content in any app.
OCR captures and recognizes any window.
If a method fails, Veltora Pro tries script, then Accessibility, then OCR.</source>
            <translation>ブラウザスクリプトはページ全体を読み取り、Veltora Pro が専用プロファイルで開くブラウザウィンドウでページ内の対訳表示に対応します。
アクセシビリティは任意のアプリの表示内容を読み取ります。
OCR は任意のウィンドウをキャプチャして認識します。
ある方法が失敗すると、Veltora Pro はスクリプト、アクセシビリティ、OCR の順に試します。</translation>
        </message>
        <message>
            <source>Website automatic translation rules</source>
            <translation>ウェブサイトの自動翻訳ルール</translation>
        </message>
        <message>
            <source>Quantity limit</source>
            <translation>取得量の上限</translation>
        </message>
        <message>
            <source>The higher the upper limit, the slower and more expensive the API quota will be. If the web page is very long, it is recommended to scroll to the required position and then use accessibility functions/OCR to crawl it.</source>
            <translation>上限が高いほど処理は遅くなり、API の使用量も増えます。ページが非常に長い場合は、必要な位置までスクロールしてからアクセシビリティ/OCR で取得することをおすすめします。</translation>
        </message>
        <message>
            <source>Button name</source>
            <translation>ボタン名</translation>
        </message>
        <message>
            <source>Prompt command</source>
            <translation>プロンプト</translation>
        </message>
        <message>
            <source>Such as: extract key points</source>
            <translation>例：要点を抽出</translation>
        </message>
        <message>
            <source>Icon</source>
            <translation>アイコン</translation>
        </message>
        <message>
            <source>For example: Please use three points to summarize the core conclusions and list the to-do items</source>
            <translation>例：核心となる結論を 3 点にまとめ、ToDo を挙げてください</translation>
        </message>
        <message>
            <source>Add action</source>
            <translation>アクションを追加</translation>
        </message>
        <message>
            <source>Restore default example</source>
            <translation>デフォルトの例に戻す</translation>
        </message>
        <message>
            <source>The first two enabled custom actions will be displayed directly on the word drawing toolbar, and more actions will be included in the "..." menu on the right side of the toolbar. Drag any floating layer and it will be automatically fixed.</source>
            <translation>有効なカスタムアクションのうち最初の 2 つは選択ツールバーに直接表示され、それ以外はツールバー右側の「…」メニューに入ります。フローティングレイヤーをドラッグすると自動で固定されます。</translation>
        </message>
        <message>
            <source>There are currently no custom actions, you can add them below, or restore the default example.</source>
            <translation>カスタムアクションはまだありません。下で追加するか、デフォルトの例に戻せます。</translation>
        </message>
        <message>
            <source>Automatic detection</source>
            <translation>自動検出</translation>
        </message>
        <message>
            <source>Press %1$@ in a supported input box to replace its contents with the translation. Press Ctrl+Z in the original app to undo.</source>
            <translation>対応する入力欄で %1$@ を押すと、内容が訳文に置き換わります。元のアプリで Ctrl+Z を押すと元に戻せます。</translation>
        </message>
        <message>
            <source>Follow system</source>
            <translation>システムに合わせる</translation>
        </message>
        <message>
            <source>Changing the interface language restarts Veltora Pro.</source>
            <translation>表示言語を変更すると Veltora Pro が再起動します。</translation>
        </message>
        <message>
            <source>Customize prompt actions for word delineation</source>
            <translation>選択テキスト用のプロンプトアクションをカスタマイズ</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>起動</translation>
        </message>
        <message>
            <source>Summary language</source>
            <translation>要約の言語</translation>
        </message>
        <message>
            <source>Source language</source>
            <translation>翻訳元の言語</translation>
        </message>
        <message>
            <source>Writing and caching</source>
            <translation>作文とキャッシュ</translation>
        </message>
        <message>
            <source>Writing target language</source>
            <translation>作文の言語</translation>
        </message>
        <message>
            <source>Clear translation cache</source>
            <translation>翻訳キャッシュを消去</translation>
        </message>
        <message>
            <source>Window and desktop companion</source>
            <translation>ウィンドウとデスクトップの相棒</translation>
        </message>
        <message>
            <source>Display lightweight toolbar after selecting text</source>
            <translation>テキスト選択後に軽量ツールバーを表示</translation>
        </message>
        <message>
            <source>Display after marking or keyboard expansion; click Translate, Explain or Summary to start processing. Accessibility permission is required. After closing, you can still use the shortcut key to call it up.</source>
            <translation>ドラッグまたはキーボードで選択すると表示され、翻訳・解説・要約をクリックすると処理が始まります。アクセシビリティの権限が必要です。オフにしてもショートカットキーで呼び出せます。</translation>
        </message>
        <message>
            <source>Show desktop floating portal</source>
            <translation>デスクトップのフローティング入口を表示</translation>
        </message>
        <message>
            <source>Floating style</source>
            <translation>フローティングのスタイル</translation>
        </message>
        <message>
            <source>You can switch between "alien pet" or "minimalist capsule" adsorbed on the left/right edge of the screen (supports dragging the edge or right-clicking to switch directly).</source>
            <translation>「エイリアンペット」と、画面の左右の端に吸着する「ミニマルカプセル」を切り替えられます（端へのドラッグや右クリックでも直接切り替え可能）。</translation>
        </message>
        <message>
            <source>Adsorption position</source>
            <translation>吸着する位置</translation>
        </message>
        <message>
            <source>The main window will automatically open after the translation is completed</source>
            <translation>翻訳完了後にメインウィンドウを自動で開く</translation>
        </message>
        <message>
            <source>Floating window opacity</source>
            <translation>フローティングウィンドウの不透明度</translation>
        </message>
        <message>
            <source>Quick trigger and reading experience</source>
            <translation>クイック操作と読書体験</translation>
        </message>
        <message>
            <source>Double click Ctrl+C to quickly translate the clipboard</source>
            <translation>Ctrl+C を 2 回押してクリップボードをすばやく翻訳</translation>
        </message>
        <message>
            <source>Press Ctrl+C twice in succession in other applications, and the translation card will pop up immediately. You can quickly check the translation without having to constantly draw entries.</source>
            <translation>ほかのアプリで Ctrl+C を続けて 2 回押すと、翻訳カードがすぐに表示されます。何度も選択し直さずに訳文を確認できます。</translation>
        </message>
        <message>
            <source>Input translation shows back translation verification</source>
            <translation>入力翻訳で逆翻訳の確認を表示</translation>
        </message>
        <message>
            <source>After using Alt+Enter to generate a foreign language reply, the translation will be automatically back-translated and compared to confirm that the tone and meaning are correct before inserting.</source>
            <translation>Alt+Enter で外国語の返信を作成すると、訳文を自動で逆翻訳して比較し、語調と意味が正しいことを確かめてから挿入します。</translation>
        </message>
        <message>
            <source>Automatically switch to dictionary mode when selecting a word</source>
            <translation>単語を選択すると辞書モードに自動で切り替え</translation>
        </message>
        <message>
            <source>When you select 1-2 words or phrases, additional phonetic symbols (supporting American/British pronunciation), part-of-speech definitions, collocations, and bilingual examples are displayed.</source>
            <translation>1～2 語の単語や句を選択すると、発音記号（米国式/英国式の発音に対応）、品詞別の語義、コロケーション、対訳例文も表示します。</translation>
        </message>
        <message>
            <source>Screenshot OCR intelligently merge paragraph breaks</source>
            <translation>スクリーンショット OCR で段落の改行を賢く結合</translation>
        </message>
        <message>
            <source>Automatically merge hard line breaks and English hyphen breakers in papers/webpage screenshots, and recognize the double-column layout order.</source>
            <translation>論文やウェブページのスクリーンショットにある強制改行と英語のハイフン区切りを自動で結合し、2 段組みの順序を認識します。</translation>
        </message>
        <message>
            <source>Web page in-place comparison style</source>
            <translation>ウェブページ内の対訳スタイル</translation>
        </message>
        <message>
            <source>Injection method</source>
            <translation>挿入方法</translation>
        </message>
        <message>
            <source>Translation mode only updates text nodes; web page events and form states are retained when restoring. Text growth in bilingual mode may change line wrapping.</source>
            <translation>訳文モードはテキストノードだけを更新し、元に戻すときもページのイベントとフォームの状態は保たれます。対訳モードでは文字が増えるため折り返しが変わることがあります。</translation>
        </message>
        <message>
            <source>Screenshot Translation/Screenshot Workbench</source>
            <translation>スクリーンショット翻訳/スクリーンショット作業台</translation>
        </message>
        <message>
            <source>Screenshot only mentions text (pure OCR)</source>
            <translation>スクリーンショットから文字だけ抽出（OCR のみ）</translation>
        </message>
        <message>
            <source>On-site bilingual comparison of web pages</source>
            <translation>ウェブページのその場で対訳表示</translation>
        </message>
        <message>
            <source>OCR translate current window</source>
            <translation>現在のウィンドウを OCR 翻訳</translation>
        </message>
        <message>
            <source>Open the full workbench (in-app)</source>
            <translation>フル作業台を開く（アプリ内）</translation>
        </message>
        <message>
            <source>Use Ctrl, Alt or Super in this shortcut so it does not interrupt typing.</source>
            <translation>入力の妨げにならないよう、このショートカットには Ctrl、Alt または Super を含めてください。</translation>
        </message>
        <message>
            <source>Choose a different shortcut. Gmail uses Ctrl+Enter or Super+Enter to send mail.</source>
            <translation>別のショートカットを選んでください。Gmail は Ctrl+Enter または Super+Enter でメールを送信します。</translation>
        </message>
        <message>
            <source>Global shortcut keys (click the button box on the right to change)</source>
            <translation>グローバルショートカット（右側のキー欄をクリックして変更）</translation>
        </message>
        <message>
            <source>Quick shortcuts</source>
            <translation>クイックショートカット</translation>
        </message>
        <message>
            <source>Restore all defaults</source>
            <translation>すべてデフォルトに戻す</translation>
        </message>
        <message>
            <source>Click the shortcut key box and press a new key combination to modify it (must include at least one modifier key Ctrl / Alt / Shift / Super, press Esc to cancel recording), and the modification will take effect immediately.</source>
            <translation>ショートカット欄をクリックして新しいキーの組み合わせを押すと変更できます（修飾キー Ctrl / Alt / Shift / Super を 1 つ以上含めること。Esc で記録を取り消し）。変更はすぐに反映されます。</translation>
        </message>
        <message>
            <source>Needs adjustment (conflicts or already occupied)</source>
            <translation>調整が必要（競合または使用済み）</translation>
        </message>
        <message>
            <source>Automatically start on login</source>
            <translation>ログイン時に自動で起動</translation>
        </message>
        <message>
            <source>Setup failed: %1$@</source>
            <translation>設定に失敗しました：%1$@</translation>
        </message>
        <message>
            <source>Increase</source>
            <translation>増やす</translation>
        </message>
        <message>
            <source>Decrease</source>
            <translation>減らす</translation>
        </message>
        <message>
            <source>Domain name</source>
            <translation>ドメイン名</translation>
        </message>
        <message>
            <source>Enter a domain name, for example example.com</source>
            <translation>ドメイン名を入力（例：example.com）</translation>
        </message>
        <message>
            <source>Web pages matching this domain name (including subdomains) will be automatically translated according to the selected mode when in the foreground; incremental content (SPA/AJAX) will also continue to be automatically translated.</source>
            <translation>このドメイン（サブドメインを含む）に一致するページは、前面にあるとき選択したモードで自動翻訳されます。追加で読み込まれる内容（SPA/AJAX）も引き続き自動翻訳されます。</translation>
        </message>
        <message>
            <source>Display mode of %1$@</source>
            <translation>%1$@ の表示モード</translation>
        </message>
        <message>
            <source>Click the tray icon to open the shortcut operation; right-click to open the complete workbench.</source>
            <translation>トレイアイコンをクリックするとショートカット操作を開き、右クリックするとワークベンチ全体を開きます。</translation>
        </message>
    </context>
</TS>
