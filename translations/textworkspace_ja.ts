<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Recently translated</source>
            <translation>最近の翻訳</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>クリア</translation>
        </message>
        <message>
            <source>Native word translation, web page comparison, document reading and real-time speech understanding.</source>
            <translation>ネイティブな選択翻訳、ウェブページ対訳、文書の読解、リアルタイム音声理解。</translation>
        </message>
        <message>
            <source>Instructions for use</source>
            <translation>使い方</translation>
        </message>
        <message>
            <source>Preferences</source>
            <translation>環境設定</translation>
        </message>
        <message>
            <source>Start translation</source>
            <translation>翻訳を開始</translation>
        </message>
        <message>
            <source>Select any application text and instantly translate, explain or confirm it back.</source>
            <translation>どのアプリのテキストも選択するだけで、すぐに翻訳・解説し、確認して書き戻せます。</translation>
        </message>
        <message>
            <source>Input Chinese ideas and output them in a natural, business, polite and authentic tone.</source>
            <translation>中国語で考えを入力し、自然・ビジネス・丁寧・ネイティブらしい口調で出力します。</translation>
        </message>
        <message>
            <source>Web native translation</source>
            <translation>ウェブページ内翻訳</translation>
        </message>
        <message>
            <source>Switch between original text, hover, bilingual comparison and full-page translation on the original web page.</source>
            <translation>元のウェブページ上で、原文・ホバー・対訳・全文翻訳を切り替えられます。</translation>
        </message>
        <message>
            <source>Frame selected pictures, videos or remote desktops, and local OCR will display them in place.</source>
            <translation>画像・動画・リモートデスクトップを範囲選択すると、ローカル OCR がその場に表示します。</translation>
        </message>
        <message>
            <source>Document reading and editing</source>
            <translation>文書の閲覧と編集</translation>
        </message>
        <message>
            <source>AI understands</source>
            <translation>AI で理解</translation>
        </message>
        <message>
            <source>Use context and screenshots to explain, summarize, polish and ask questions.</source>
            <translation>文脈とスクリーンショットを使って、解説・要約・推敲・質問ができます。</translation>
        </message>
        <message>
            <source>Common scenarios</source>
            <translation>よく使うシーン</translation>
        </message>
        <message>
            <source>Go to Screens &amp; apps</source>
            <translation>画面とアプリへ</translation>
        </message>
        <message>
            <source>Only apply for system permissions as needed when using corresponding scenarios</source>
            <translation>該当するシーンを使うときにだけ、必要なシステム権限を求めます</translation>
        </message>
        <message>
            <source>Manage languages and translation engines</source>
            <translation>言語と翻訳エンジンを管理</translation>
        </message>
        <message>
            <source>→ %@</source>
            <translation>→ %@</translation>
        </message>
        <message>
            <source>Click to load "Reading and Writing"</source>
            <translation>クリックして「読む・書く」に読み込む</translation>
        </message>
        <message>
            <source>Writing translation</source>
            <translation>書いて翻訳</translation>
        </message>
        <message>
            <source>Reading translation</source>
            <translation>読んで翻訳</translation>
        </message>
        <message>
            <source>The example has been filled in, click "Translate" to view the results.</source>
            <translation>例を入力しました。「翻訳」をクリックすると結果が表示されます。</translation>
        </message>
        <message>
            <source>Canceled, entry retained.</source>
            <translation>キャンセルしました。入力はそのままです。</translation>
        </message>
        <message>
            <source>Translation completed · %1$@</source>
            <translation>翻訳完了 · %1$@</translation>
        </message>
        <message>
            <source>The translation is not completed. You can modify the settings and try again.</source>
            <translation>翻訳は完了しませんでした。設定を変更してもう一度お試しください。</translation>
        </message>
        <message>
            <source>Translate directly in the workbench or rewrite text to suit tone; switching left navigation preserves input and results.</source>
            <translation>ワークベンチで直接翻訳したり、口調に合わせて書き直したりできます。左のナビゲーションを切り替えても入力と結果は残ります。</translation>
        </message>
        <message>
            <source>Input box translation: %1$@</source>
            <translation>入力欄の翻訳：%1$@</translation>
        </message>
        <message>
            <source>Tone</source>
            <translation>口調</translation>
        </message>
        <message>
            <source>Automatic translation</source>
            <translation>自動翻訳</translation>
        </message>
        <message>
            <source>Swap the translation to the original text and switch the target language</source>
            <translation>訳文を原文に入れ替えて、翻訳先の言語を切り替えます</translation>
        </message>
        <message>
            <source>Translated into</source>
            <translation>翻訳先</translation>
        </message>
        <message>
            <source>Open backend settings</source>
            <translation>バックエンド設定を開く</translation>
        </message>
        <message>
            <source>Fill in example</source>
            <translation>例を入力</translation>
        </message>
        <message>
            <source>Processing, please wait...</source>
            <translation>処理中です。しばらくお待ちください…</translation>
        </message>
        <message>
            <source>Write down what you want to say…</source>
            <translation>伝えたいことを書いてください…</translation>
        </message>
        <message>
            <source>Type or paste the foreign language you want to read…</source>
            <translation>読みたい外国語を入力または貼り付けてください…</translation>
        </message>
        <message>
            <source>%1$@ words</source>
            <translation>%1$@ 文字</translation>
        </message>
        <message>
            <source>Translation results will be displayed here.</source>
            <translation>翻訳結果はここに表示されます。</translation>
        </message>
        <message>
            <source>Word translation: %1$@</source>
            <translation>選択テキストの翻訳：%1$@</translation>
        </message>
        <message>
            <source>LibreOffice visible page hover reading, selection replacement and export of the entire translation.</source>
            <translation>LibreOffice の表示中ページのホバー読み取り、選択範囲の置換、訳文全体の書き出し。</translation>
        </message>
        <message>
            <source>Use as original text</source>
            <translation>原文に入れて続けて処理</translation>
        </message>
    </context>
</TS>
