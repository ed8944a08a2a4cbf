<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ has not been configured yet, please fill it in "Settings".</source>
            <translation>%1$@ はまだ設定されていません。「設定」で入力してください。</translation>
        </message>
        <message>
            <source>Request failed (HTTP %1$@): %2$@</source>
            <translation>リクエストに失敗しました（HTTP %1$@）：%2$@</translation>
        </message>
        <message>
            <source>The returned content cannot be parsed: %1$@</source>
            <translation>返された内容を解析できません：%1$@</translation>
        </message>
        <message>
            <source>All translation backends failed:
</source>
            <translation>すべての翻訳バックエンドが失敗しました：
</translation>
        </message>
        <message>
            <source>Right side of screen</source>
            <translation>画面の右側</translation>
        </message>
        <message>
            <source>Left side of screen</source>
            <translation>画面の左側</translation>
        </message>
        <message>
            <source>Alien pet</source>
            <translation>エイリアンペット</translation>
        </message>
        <message>
            <source>Minimalist capsule</source>
            <translation>ミニマルカプセル</translation>
        </message>
        <message>
            <source>Automatic (recommended)</source>
            <translation>自動（推奨）</translation>
        </message>
        <message>
            <source>Prioritize browser scripts</source>
            <translation>ブラウザスクリプトを優先</translation>
        </message>
        <message>
            <source>Prioritize accessibility</source>
            <translation>アクセシビリティを優先</translation>
        </message>
        <message>
            <source>Always OCR</source>
            <translation>常に OCR</translation>
        </message>
        <message>
            <source>Automatic</source>
            <translation>自動</translation>
        </message>
        <message>
            <source>Browser script</source>
            <translation>ブラウザスクリプト</translation>
        </message>
        <message>
            <source>Accessibility</source>
            <translation>アクセシビリティ</translation>
        </message>
        <message>
            <source>Extract Key Points</source>
            <translation>要点を抽出</translation>
        </message>
        <message>
            <source>Explain Code</source>
            <translation>コードを解説</translation>
        </message>
        <message>
            <source>Magic wand</source>
            <translation>マジックワンド</translation>
        </message>
        <message>
            <source>Bullet list</source>
            <translation>箇条書き</translation>
        </message>
        <message>
            <source>Code</source>
            <translation>コード</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>メール</translation>
        </message>
        <message>
            <source>Idea</source>
            <translation>アイデア</translation>
        </message>
        <message>
            <source>Proofread</source>
            <translation>校正</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>ドキュメント</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>言語</translation>
        </message>
        <message>
            <source>Quote</source>
            <translation>引用</translation>
        </message>
        <message>
            <source>Star</source>
            <translation>スター</translation>
        </message>
        <message>
            <source>Contrast below paragraph</source>
            <translation>段落の下に対訳</translation>
        </message>
        <message>
            <source>In-situ replacement (without changing the layout, recommended)</source>
            <translation>その場で置換（レイアウトを変えない、推奨）</translation>
        </message>
        <message>
            <source>Inline append</source>
            <translation>インラインで追加</translation>
        </message>
        <message>
            <source>Hover display</source>
            <translation>ホバーで表示</translation>
        </message>
        <message>
            <source>Fuzzy learning (mouse over to display translation)</source>
            <translation>ぼかし学習（マウスを重ねると訳文を表示）</translation>
        </message>
        <message>
            <source>Faithful translation</source>
            <translation>忠実な翻訳</translation>
        </message>
        <message>
            <source>Natural and smooth</source>
            <translation>自然で滑らか</translation>
        </message>
        <message>
            <source>Academic/Technical</source>
            <translation>学術/技術</translation>
        </message>
        <message>
            <source>Researching %1$@? I can help you read it.</source>
            <translation>%1$@ を調べていますか？読むのを手伝えますよ。</translation>
        </message>
        <message>
            <source>Could there be a sentence hidden here worth translating?</source>
            <translation>ここに翻訳したい一文が隠れていませんか？</translation>
        </message>
        <message>
            <source>I've just come around and %1$@ is still in the foreground.</source>
            <translation>ひと回りしてきたけど、%1$@ はまだ前面にありますね。</translation>
        </message>
        <message>
            <source>Take your time. Tap me when you need a translation.</source>
            <translation>ごゆっくり。翻訳が必要なときはタップしてね。</translation>
        </message>
        <message>
            <source>I will accompany you through the contents of %1$@.</source>
            <translation>%1$@ の内容を一緒に見ていきますね。</translation>
        </message>
        <message>
            <source>It doesn't matter if you take a rest, I'll guard this place for you.</source>
            <translation>少し休んでも大丈夫、ここは見張っておきます。</translation>
        </message>
        <message>
            <source>Click and I will translate %1$@ immediately.</source>
            <translation>クリックすれば、すぐに %1$@ を翻訳します。</translation>
        </message>
        <message>
            <source>When encountering long content, I can summarize it directly.</source>
            <translation>長い内容なら、そのまま要約できます。</translation>
        </message>
        <message>
            <source>Current target: %1$@. You can start anytime.</source>
            <translation>現在の対象：%1$@。いつでも始められます。</translation>
        </message>
        <message>
            <source>I am here.</source>
            <translation>ここにいます。</translation>
        </message>
        <message>
            <source>Pop bubbles when needed.</source>
            <translation>必要なときに吹き出しを出します。</translation>
        </message>
        <message>
            <source>Observing %1$@.</source>
            <translation>%1$@ を見ています。</translation>
        </message>
        <message>
            <source>Here I am, observing %1$@.</source>
            <translation>ここにいますよ。%1$@ を見ています。</translation>
        </message>
        <message>
            <source>Found anything interesting?</source>
            <translation>何か面白いものは見つかりましたか？</translation>
        </message>
        <message>
            <source>Click the bubble next to it and I'll help you understand this.</source>
            <translation>横の吹き出しをクリックすれば、理解するのを手伝います。</translation>
        </message>
        <message>
            <source>I am here. Take your time.</source>
            <translation>ここにいます。ごゆっくり。</translation>
        </message>
        <message>
            <source>Call me anytime you need me.</source>
            <translation>必要なときはいつでも呼んでね。</translation>
        </message>
        <message>
            <source>Do you want to take a look at the content in %1$@?</source>
            <translation>%1$@ の内容を見てみますか？</translation>
        </message>
        <message>
            <source>Ready whenever you are.</source>
            <translation>いつでも準備できています。</translation>
        </message>
        <message>
            <source>The current target is %1$@ and I'm ready.</source>
            <translation>現在の対象は %1$@、準備できています。</translation>
        </message>
        <message>
            <source>Translate, explain or summarize, just click the bubble to get started.</source>
            <translation>翻訳・解説・要約、吹き出しをクリックすれば始められます。</translation>
        </message>
        <message>
            <source>Mm.</source>
            <translation>うん。</translation>
        </message>
        <message>
            <source>I'm here.</source>
            <translation>ここだよ。</translation>
        </message>
        <message>
            <source>Ready.</source>
            <translation>準備完了。</translation>
        </message>
        <message>
            <source>Current application</source>
            <translation>現在のアプリ</translation>
        </message>
    </context>
</TS>
