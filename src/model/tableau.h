#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

// Tableau indexé à partir de 1 : les numéros de compétence, d'élève et de
// domaine sont 1-based dans tout le programme et dans les fichiers ; ce petit
// conteneur évite de semer des « - 1 » dans les algorithmes.
template <class T>
class Tableau1
{
public:
    Tableau1() = default;
    explicit Tableau1(int n) : v_(static_cast<size_t>(n)) {}

    T &operator[](int i)
    {
        Q_ASSERT(i >= 1 && i <= taille());
        return v_[static_cast<size_t>(i - 1)];
    }
    const T &operator[](int i) const
    {
        Q_ASSERT(i >= 1 && i <= taille());
        return v_[static_cast<size_t>(i - 1)];
    }

    int taille() const { return static_cast<int>(v_.size()); }
    bool estVide() const { return v_.empty(); }
    void redimensionner(int n) { v_.resize(static_cast<size_t>(n)); }
    void vider() { v_.clear(); }
    void reserver(int n) { v_.reserve(static_cast<size_t>(n)); }

    void ajouter(T valeur) { v_.push_back(std::move(valeur)); }
    // Insère à la position i (1..taille()+1) ; les suivants montent d'un rang.
    void inserer(int i, T valeur)
    {
        Q_ASSERT(i >= 1 && i <= taille() + 1);
        v_.insert(v_.begin() + (i - 1), std::move(valeur));
    }
    // Retire l'élément i ; les suivants descendent d'un rang.
    void retirer(int i)
    {
        Q_ASSERT(i >= 1 && i <= taille());
        v_.erase(v_.begin() + (i - 1));
    }

    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }

    bool operator==(const Tableau1 &autre) const = default;

private:
    std::vector<T> v_;
};
