<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Rewrite</source>
            <translation>書き直す</translation>
        </message>
        <message>
            <source>Expand</source>
            <translation>膨らませる</translation>
        </message>
        <message>
            <source>Reply</source>
            <translation>返信</translation>
        </message>
        <message>
            <source>Terminology</source>
            <translation>用語</translation>
        </message>
        <message>
            <source>Please explain the meaning, tone and key context of this passage.</source>
            <translation>この文章の意味、トーン、重要な背景を説明してください。</translation>
        </message>
        <message>
            <source>Please summarize this paragraph and distill the main conclusions and action items.</source>
            <translation>この段落を要約し、主な結論とアクションアイテムをまとめてください。</translation>
        </message>
        <message>
            <source>Please polish this paragraph to maintain facts and original intent, and describe key changes.</source>
            <translation>事実と元の意図を保ったままこの段落を推敲し、主な変更点を説明してください。</translation>
        </message>
        <message>
            <source>Please rewrite this paragraph to make it clearer and more natural.</source>
            <translation>この段落をより明確で自然になるように書き直してください。</translation>
        </message>
        <message>
            <source>Please expand this paragraph to include necessary details but do not make up the facts.</source>
            <translation>必要な詳細を加えてこの段落を膨らませてください。ただし事実を作り上げないでください。</translation>
        </message>
        <message>
            <source>Please formulate an appropriate response based on this paragraph.</source>
            <translation>この段落に基づいて適切な返信を作成してください。</translation>
        </message>
        <message>
            <source>Please extract and explain the key terms in this paragraph, and provide a unified translation if necessary.</source>
            <translation>この段落の重要な用語を抽出して説明し、必要に応じて統一した訳語を示してください。</translation>
        </message>
        <message>
            <source>Please analyze these pictures and answer them in context.</source>
            <translation>これらの画像を分析し、文脈に沿って答えてください。</translation>
        </message>
        <message>
            <source>Start by entering context, or add an image.</source>
            <translation>まずコンテキストを入力するか、画像を追加してください。</translation>
        </message>
        <message>
            <source>Add pictures to conversations</source>
            <translation>会話に画像を追加</translation>
        </message>
        <message>
            <source>Put text and pictures into the same continuous conversation to explain, summarize, polish and reply.</source>
            <translation>テキストと画像を同じ連続した会話に入れて、説明・要約・推敲・返信に使えます。</translation>
        </message>
        <message>
            <source>Contextual content (optional)</source>
            <translation>コンテキスト（任意）</translation>
        </message>
        <message>
            <source>Load last crawl</source>
            <translation>前回の取得を読み込む</translation>
        </message>
        <message>
            <source>Paste text</source>
            <translation>テキストを貼り付け</translation>
        </message>
        <message>
            <source>Type or paste what you need to understand; you can also add images directly to the conversation below.</source>
            <translation>理解したい内容を入力または貼り付けてください。下の会話に直接画像を追加することもできます。</translation>
        </message>
        <message>
            <source>Not set, you can chat directly with pictures or questions</source>
            <translation>未設定です。画像や質問で直接会話できます</translation>
        </message>
        <message>
            <source>Collapse</source>
            <translation>折りたたむ</translation>
        </message>
        <message>
            <source>Edit context</source>
            <translation>コンテキストを編集</translation>
        </message>
        <message>
            <source>You can directly upload pictures to ask questions</source>
            <translation>画像をアップロードして直接質問できます</translation>
        </message>
        <message>
            <source>Context: %1$@ word</source>
            <translation>コンテキスト：%1$@ 文字</translation>
        </message>
        <message>
            <source>Choose an action above, or ask directly below.</source>
            <translation>上のアクションを選ぶか、下で直接質問してください。</translation>
        </message>
        <message>
            <source>Supports continuous questioning, picture selection, picture pasting and frame selection screenshots.</source>
            <translation>連続した質問、画像の選択、画像の貼り付け、範囲選択スクリーンショットに対応しています。</translation>
        </message>
        <message>
            <source>Continue asking, or add a picture and ask...</source>
            <translation>続けて質問するか、画像を追加して質問…</translation>
        </message>
        <message>
            <source>Continuous dialogue</source>
            <translation>連続した会話</translation>
        </message>
        <message>
            <source>Clear conversation</source>
            <translation>会話をクリア</translation>
        </message>
        <message>
            <source>%1$@ messages</source>
            <translation>%1$@ 件のメッセージ</translation>
        </message>
        <message>
            <source>Upload pictures</source>
            <translation>画像をアップロード</translation>
        </message>
        <message>
            <source>Paste picture</source>
            <translation>画像を貼り付け</translation>
        </message>
        <message>
            <source>Current model fails visual ability test</source>
            <translation>現在のモデルは画像認識テストに合格していません</translation>
        </message>
        <message>
            <source>Paste the clipboard image, or press Ctrl+V in the input box</source>
            <translation>クリップボードの画像を貼り付けるか、入力欄で Ctrl+V を押します</translation>
        </message>
        <message>
            <source>The current model has failed the visual understanding test, and pictures, pasted pictures, and screenshots are temporarily unavailable.</source>
            <translation>現在のモデルは画像理解テストに合格していないため、画像・画像の貼り付け・スクリーンショットは一時的に使えません。</translation>
        </message>
        <message>
            <source>The clipboard text is longer than %1$@ characters; only its beginning was pasted.</source>
            <translation>クリップボードのテキストが %1$@ 文字を超えているため、先頭部分だけを貼り付けました。</translation>
        </message>
    </context>
</TS>
