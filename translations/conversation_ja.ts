<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Explanation failed: %1$@</source>
            <translation>説明に失敗しました：%1$@</translation>
        </message>
        <message>
            <source>Please continue to explain with pictures.</source>
            <translation>画像を踏まえて説明を続けてください。</translation>
        </message>
        <message>
            <source>The current model fails the visual comprehension test. Please change the model in settings, or retest capabilities.</source>
            <translation>現在のモデルは画像理解テストに合格していません。設定でモデルを変更するか、機能を再テストしてください。</translation>
        </message>
        <message>
            <source>Add up to 4 images at a time.</source>
            <translation>一度に追加できる画像は 4 枚までです。</translation>
        </message>
        <message>
            <source>There are no images in the clipboard to paste. Copy the image or take a screenshot and try again.</source>
            <translation>クリップボードに貼り付けられる画像がありません。画像をコピーするかスクリーンショットを撮ってから、もう一度お試しください。</translation>
        </message>
        <message>
            <source>Add pictures to explanation</source>
            <translation>説明に画像を追加</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>追加</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>Unable to read '%1$@': %2$@</source>
            <translation>「%1$@」を読み込めません：%2$@</translation>
        </message>
        <message>
            <source>Failed to paste image: %1$@</source>
            <translation>画像の貼り付けに失敗しました：%1$@</translation>
        </message>
        <message>
            <source>Pasted picture.jpg</source>
            <translation>貼り付けた画像.jpg</translation>
        </message>
        <message>
            <source>Clipboard image cannot be read.</source>
            <translation>クリップボードの画像を読み込めません。</translation>
        </message>
        <message>
            <source>Continue the conversation</source>
            <translation>会話を続ける</translation>
        </message>
        <message>
            <source>You can continue to ask questions about this summary, or add screenshots or pictures to add context.</source>
            <translation>この要約について続けて質問したり、スクリーンショットや画像を追加して文脈を補ったりできます。</translation>
        </message>
        <message>
            <source>You can continue to ask questions about this result, or add screenshots or pictures to add context.</source>
            <translation>この結果について続けて質問したり、スクリーンショットや画像を追加して文脈を補ったりできます。</translation>
        </message>
        <message>
            <source>Answering in context...</source>
            <translation>文脈を踏まえて回答中...</translation>
        </message>
        <message>
            <source>The current model failed the visual understanding test</source>
            <translation>現在のモデルは画像理解テストに合格していません</translation>
        </message>
        <message>
            <source>Pictures</source>
            <translation>画像</translation>
        </message>
        <message>
            <source>Copy explanation</source>
            <translation>説明をコピー</translation>
        </message>
        <message>
            <source>Answering</source>
            <translation>回答中</translation>
        </message>
        <message>
            <source>Send</source>
            <translation>送信</translation>
        </message>
        <message>
            <source>Send a question</source>
            <translation>質問を送信</translation>
        </message>
        <message>
            <source>Select pictures from this machine, up to 4 pictures</source>
            <translation>このコンピューターから画像を選択（最大 4 枚）</translation>
        </message>
        <message>
            <source>Select the screen area and join this question</source>
            <translation>画面の範囲を選択してこの質問に追加</translation>
        </message>
        <message>
            <source>Paste the image in the clipboard (you can also press Ctrl+V in the input box)</source>
            <translation>クリップボードの画像を貼り付け（入力欄で Ctrl+V を押しても可）</translation>
        </message>
        <message>
            <source>Continue to ask this summary...</source>
            <translation>この要約について続けて質問...</translation>
        </message>
        <message>
            <source>Continue to ask about the results of this time...</source>
            <translation>今回の結果について続けて質問...</translation>
        </message>
        <message>
            <source>The current model has failed the visual understanding test, and images and screenshots are temporarily unavailable.</source>
            <translation>現在のモデルは画像理解テストに合格していないため、画像とスクリーンショットは一時的に使用できません。</translation>
        </message>
    </context>
</TS>
